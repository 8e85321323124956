"""chirp_load.py <file.csv>: how long CHIRP takes to open a CSV file of
channels (its generic CSV radio, as its File > Open reads one), best of
three, and how many channels it found. Prints "<milliseconds> <channels>"."""
import builtins
import sys
import time

from chirp.drivers import generic_csv

# Debian's CHIRP (20221106) opens the file in mode "rU", which Python 3.11
# no longer takes; "r" reads the same lines.
_open = builtins.open
builtins.open = lambda file, mode="r", *args, **kwargs: _open(file, mode.replace("U", ""), *args, **kwargs)


def load_milliseconds(path):
    start = time.perf_counter()
    radio = generic_csv.CSVRadio(path)
    milliseconds = (time.perf_counter() - start) * 1000
    return milliseconds, sum(1 for memory in radio.memories if not memory.empty)


def main():
    runs = [load_milliseconds(sys.argv[1]) for _ in range(3)]
    milliseconds = min(ms for ms, _ in runs)
    print("%.1f %d" % (milliseconds, runs[0][1]))


if __name__ == "__main__":
    main()
