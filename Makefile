# make test: set up everything (packages, both trees, Wine prefix, display) and run every test.
# make demo: the same set-up, then the host opens the sample Trekora list (or TREKORA=<folder>):
#            on your display for you to use, or else (and with DEMO=script) in a scripted session.
# make check: the native tree's tests and the driver's fuzzer corpus under the sanitizers.
# make bench: the list window's timings on three list sizes, next to mdb-export.
# make csv TREKORA=<folder> MODEL=<model> OUT=<file.csv> [BANDS=...] [NAME=...] [COMMENT=...]:
#            the list made into a radio's CSV file by the host and the plug-in,
#            in an Xvfb of the run; without MODEL it lists the models.
# BUILD=<dir> keeps a separate set of trees and prefix (default: build).
BUILD ?= build
ROOT  := $(abspath $(BUILD))
WIN   := $(ROOT)/win
NAT   := $(ROOT)/native
JOBS  ?= $(shell nproc)
CTEST_ARGS ?=

.PHONY: all packages configure build test demo bench csv clean

all: build

packages:
	@tools/setup/install-packages.sh

# A tree is configured once (with Ninja when new); afterwards cmake --build
# configures it again by itself when a CMakeLists.txt changed.
configure_tree = [ -f $(1)/build.ninja ] || [ -f $(1)/Makefile ] || \
	cmake $(if $(wildcard $(1)/CMakeCache.txt),,-G Ninja) -S . -B $(1) \
	      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPROJECT_BUILD_ROOT=$(ROOT) $(2) >/dev/null

configure: packages
	@$(call configure_tree,$(NAT))
	@$(call configure_tree,$(WIN),-DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake)

build: configure
	@cmake --build $(NAT) -j$(JOBS)
	@cmake --build $(WIN) -j$(JOBS)

# Both trees always run; the result fails when either has a failing test.
test: build
	@tools/wine/session.sh $(ROOT) tools/run-tests.sh $(NAT) $(WIN) $(CTEST_ARGS)

# The native tree built with AddressSanitizer and UndefinedBehaviorSanitizer
# (its own tree under <build root>/sanitize), its tests, and the driver's
# file fuzzer over a corpus of the files the tests wrote.
.PHONY: check
check: packages
	@tools/check.sh $(ROOT)/sanitize $(JOBS)

# DEMO=script runs the scripted session even on a working display, in an
# Xvfb of its own; TREKORA=<folder> uses your own Trekora folder (Windows or
# Linux path). Both reach tools/demo.sh through the environment, as make passes them.
demo: build
	@$(if $(filter script,$(DEMO)),PROJECT_DISPLAY=own )tools/wine/session.sh $(ROOT) tools/demo.sh $(ROOT)

# The list window's benchmark on 2,000, 20,000 and 100,000 rows, side by side
# with mdb-export of the same tables (not part of make test).
bench: build
	@tools/bench/bench.sh $(ROOT)

# TREKORA, MODEL, OUT, BANDS, NAME and COMMENT reach tools/csv.sh through the
# environment, as make passes them; never on the user's display, and on one
# CPU with its wineserver (tools/wine/session.sh, PROJECT_CPU).
# The build says nothing unless it fails, so that the output is the export's.
csv:
	@$(MAKE) --no-print-directory build >/dev/null || { echo "make csv: the build failed (make build shows why)" >&2; exit 1; }
	@PROJECT_DISPLAY=own PROJECT_CPU=one tools/wine/session.sh $(ROOT) tools/csv.sh $(ROOT)

clean:
	rm -rf $(ROOT)
