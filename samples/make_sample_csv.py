#!/usr/bin/env python3
"""Writes trekora-list.csv, the made-up sample repeater list (table result).

Every value is invented. Run from this folder; the output is committed, so the
build needs no Python. Text values are always quoted (an empty text is ""),
an unquoted empty field is NULL.
"""
import random

rng = random.Random(20240229)

SCHEMA = [line.split()[:2] for line in open("result.schema") if line.strip() and not line.startswith(("#", "table"))]

BANDS = {  # band: (lowest, highest output MHz, standard offset MHz)
    "10M": (29.520, 29.680, 0.100), "6M": (51.000, 54.000, 1.000), "2M": (145.100, 147.990, 0.600),
    "1.25M": (223.850, 224.980, 1.600), "70CM": (440.000, 449.975, 5.000), "33CM": (927.000, 927.975, 25.000),
    "23CM": (1282.000, 1294.975, 12.000),
}
PLACES = [("USA", "Vermont", "New England", "Maplecombe"), ("USA", "Maine", "New England", "Pinehallow"),
          ("USA", "Ohio", "Midwest", "Millbrook"), ("USA", "Texas", "Southwest", "Sandrock Gap"),
          ("Canada", "Qu\u00e9bec", "Estrie", "Beaulac"), ("Canada", "Qu\u00e9bec", "Capitale", "F\u00e9nelac"),
          ("Canada", "Ontario", "East", "L\u00e9vanne"), ("Switzerland", "Z\u00fcrich", "Nord", "Gr\u00fcnzell"),
          ("Sweden", "Sk\u00e5ne", "South", "\u00c5lsmora"), ("Brazil", "S\u00e3o Paulo", "Sudeste", "Tr\u00eas Ventos"),
          ("Poland", "Lesser Poland", "South", "Ziel\u00f3wka"), ("France", "Doubs", "Est", "Fresan\u00e7ay"),
          ("Germany", "NRW", "West", "M\u00fchlbruck"), ("Spain", "Arag\u00f3n", "Norte", "Almendr\u00f3n")]
SPONSORS = ["Valley Radio Club", "Hilltop ARC", "Club de radio amateur de l'Orvane", "Emergency Net Group",
            "Lakeside Amateurs", "", "County ARES"]
TONES = ["67", "71.9", "77", "85.4", "88.5", "94.8", "100", "103.5", "110.9", "118.8", "123", "127.3", "131.8",
         "136.5", "141.3", "146.2", "151.4", "156.7", "162.2", "167.9", "173.8", "179.9", "186.2", "192.8",
         "203.5", "210.7", "218.1", "225.7", "233.6", "241.8", "250.3", "254.1"]
DCS_CODES = ["023", "025", "026", "031", "047", "051", "071", "114", "131", "155", "205", "244", "311", "365",
             "431", "465", "503", "532", "606", "627", "654", "703", "732", "754"]
NOTE_WORDS = ["linked", "wide coverage", "autopatch", "net Tue 8pm", "emergency power", "IRLP node",
              "EchoLink", "club meeting first Monday", "hilltop site", "weather net"]


# Call signs of the Q series, which no country issues.
def call_sign(i):
    prefix = rng.choice(["Q", "QK", "QN", "QE2", "QB9", "QM7", "QY2", "QP9", "QF4", "QL", "QA2"])
    return f"{prefix}{rng.randint(0, 9)}{''.join(rng.choice('ABCDEFGHJKLMNPRSTUVWXYZ') for _ in range(3))}"


def repeater(i, band):
    low, high, offset = BANDS[band]
    out = round(rng.uniform(low, high) / 0.005) * 0.005
    kind = ["-", "+", "", "split"][i % 4]
    inp = kind if kind != "split" else f"{out - offset * rng.choice([1, 2]):.4f}"
    notes = rng.choice(NOTE_WORDS)
    dcs = ""
    tone = ""
    if i % 7 == 3:
        dcs = "Y"
        notes = f"DCS({rng.choice(DCS_CODES)}) {notes}"
    elif i % 5 != 0:
        tone = rng.choice(TONES)
    return {"Output_Frequency": f"{out:.3f}", "Input_Frequency": inp, "CTCSS_Tones": tone, "DCS": dcs,
            "Repeater_Notes": notes}


def base_row(seq):
    country, state, region, location = rng.choice(PLACES)
    row = {name: None for name, _ in SCHEMA}
    row.update({"Sequence": seq, "Country": country, "State": state, "Region": region, "Location": location,
                "Call_Sign": call_sign(seq), "Sponsor": rng.choice(SPONSORS), "Distance": round(rng.uniform(0, 250), 1),
                "Bearing": rng.randint(0, 359), "RouteBearing": rng.randint(0, 359), "Source": "Trekora sample",
                "Color": rng.choice([0, 255, 65280, 16711680]), "Lat": round(rng.uniform(-35, 60), 4),
                "Lon": round(rng.uniform(-120, 20), 4), "R": rng.randint(0, 5), "CloseSeg": 0,
                "NOF": 0, "NIF": 0, "NPL": 0})
    for flag in ["OpenRpt", "Closed", "Bilingual", "LiTZ", "Tone", "DTMF", "Remote_Base", "Autopatch",
                 "Closed_Patch", "Emergency_Power", "Emergency_Sun", "Emergency_Wind", "Linked", "Portable",
                 "RACES", "ARES", "Wide_Area", "Law", "Weather"]:
        row[flag] = rng.choice(["Y", "", ""])
    return row


def rows():
    seq = 1
    band_names = list(BANDS)
    for i in range(2100):
        row = base_row(seq)
        row["Band"] = band_names[i % len(band_names)]
        row.update(repeater(i, row["Band"]))
        yield row
        seq += 1
    specials = [
        # TV audio carriers come from the notes.
        {"Band": "TV Broadcast", "Output_Frequency": "421.250", "Input_Frequency": "",
         "Repeater_Notes": "ATV Audio=425.750 channel 57"},
        {"Band": "TV Broadcast", "Output_Frequency": "1253.000", "Input_Frequency": "",
         "Repeater_Notes": "Audio=1257.500"},
        {"Band": "TV Broadcast", "Output_Frequency": "439.250", "Input_Frequency": "", "Repeater_Notes": "Audio="},
        {"Band": "tv broadcast", "Output_Frequency": "426.250", "Input_Frequency": "",
         "Repeater_Notes": "lower case band Audio=430.750"},
        # AM broadcasters are listed in kHz.
        {"Band": "AM Commercial", "Output_Frequency": "1010", "Input_Frequency": "", "Repeater_Notes": "news talk"},
        {"Band": "AM Commercial", "Output_Frequency": "540", "Input_Frequency": "", "Repeater_Notes": "country"},
        {"Band": "AM Commercial", "Output_Frequency": "1610", "Input_Frequency": "", "Repeater_Notes": "traffic"},
        # Rows the module's queries exclude.
        {"Band": "Radio Points of Interest", "Output_Frequency": "", "Input_Frequency": "",
         "Repeater_Notes": "Museum of radio, open weekends"},
        {"Band": "Radio Points of Interest", "Output_Frequency": "", "Input_Frequency": "",
         "Repeater_Notes": "Historic spark station"},
        {"Band": "Call Sign Information", "Output_Frequency": "", "Input_Frequency": "",
         "Repeater_Notes": "Club station call sign entry"},
        {"Band": "Call Sign Information", "Output_Frequency": "", "Input_Frequency": "",
         "Repeater_Notes": "Vanity call list"},
        # Band edge cases: empty, holding a list separator, trailing blanks.
        {"Band": "", "Output_Frequency": "146.520", "Input_Frequency": "", "Repeater_Notes": "no band given"},
        {"Band": "2M,70CM", "Output_Frequency": "146.460", "Input_Frequency": "+", "CTCSS_Tones": "91.5",
         "Repeater_Notes": "cross-band repeater"},
        {"Band": "2M  ", "Output_Frequency": "147.300  ", "Input_Frequency": "+  ", "CTCSS_Tones": "100  ",
         "Call_Sign": "Q2TRL   ", "Repeater_Notes": "trailing blanks in every field   "},
        # Input with a blank before the sign is a split frequency text.
        {"Band": "2M", "Output_Frequency": "146.700", "Input_Frequency": " -", "Repeater_Notes": "blank before sign"},
        # A tone and a DCS code on one repeater; DCS without a code in the notes.
        {"Band": "70CM", "Output_Frequency": "442.100", "Input_Frequency": "+", "CTCSS_Tones": "123.0", "DCS": "Y",
         "Repeater_Notes": "DCS(754) and a tone"},
        {"Band": "70CM", "Output_Frequency": "443.300", "Input_Frequency": "+", "DCS": "Y",
         "Repeater_Notes": "digital squelch, code unknown"},
        {"Band": "70CM", "Output_Frequency": "444.300", "Input_Frequency": "+", "DCS": "Y ",
         "Repeater_Notes": "DCS() empty code"},
        # Long values.
        {"Band": "2M", "Output_Frequency": "145.230", "Input_Frequency": "-", "CTCSS_Tones": "88.5",
         "Call_Sign": "QD9XYZ/REPEATER-LINK",
         "Repeater_Notes": "Linked system covering three counties; net Sunday 7pm, weather spotters welcome, "
                           "emergency power on site, wide area coverage from the hilltop"},
    ]
    for special in specials:
        row = base_row(seq)
        row.update({"CTCSS_Tones": "", "DCS": ""})
        row.update(special)
        yield row
        seq += 1


def field(value, kind):
    if value is None:
        return ""
    if kind == "text":
        return '"' + str(value).replace('"', '""') + '"'
    return str(value)


with open("trekora-list.csv", "w", encoding="utf-8", newline="\n") as f:
    f.write(",".join(name for name, _ in SCHEMA) + "\n")
    for row in rows():
        f.write(",".join(field(row[name], kind) for name, kind in SCHEMA) + "\n")
