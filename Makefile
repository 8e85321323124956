# make test: set up everything (packages, both trees, Wine prefix, display) and run every test.
# make demo: the same set-up, then the host converts the sample list into a radio document.
# BUILD=<dir> keeps a separate set of trees and prefix (default: build).
BUILD ?= build
ROOT  := $(abspath $(BUILD))
WIN   := $(ROOT)/win
NAT   := $(ROOT)/native
JOBS  ?= $(shell nproc)
CTEST_ARGS ?=

.PHONY: all packages configure build test demo clean

all: build

packages:
	@tools/setup/install-packages.sh

configure: packages
	@cmake -S . -B $(NAT) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPROJECT_BUILD_ROOT=$(ROOT) >/dev/null
	@cmake -S . -B $(WIN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPROJECT_BUILD_ROOT=$(ROOT) \
	       -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake >/dev/null

build: configure
	@cmake --build $(NAT) -j$(JOBS)
	@cmake --build $(WIN) -j$(JOBS)

# Both trees always run; the result fails when either has a failing test.
test: build
	@tools/wine/session.sh $(ROOT) tools/run-tests.sh $(NAT) $(WIN) $(CTEST_ARGS)

demo: build
	@tools/wine/session.sh $(ROOT) tools/demo.sh $(ROOT)

clean:
	rm -rf $(ROOT)
