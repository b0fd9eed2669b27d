# Builds the engine through CMake, for the tools that drive a build with make:
#
#   make                        build/sarvik, the release engine (the README's build folder)
#   make -j EXE=/path/to/out    the release engine at /path/to/out, in a build folder of its own
#                               (distributed testing frameworks such as OpenBench build this way);
#                               CXX=clang++ (or CC=clang) picks the compiler
#   make pgo [EXE=...]          the release engine, profile-guided, at build/sarvik-pgo unless
#                               EXE says otherwise
#
# EXE builds are profile-guided unless PGO=0 is given: the engine is built once to record where
# the bench and a perft spend their time, then again with that record (trained on the bench
# alone, the compiler takes the perft paths for cold ones and perft slows down). ARCH=native
# builds for this machine's processor only, never for an engine sent to other machines.

EXE ?=
PGO ?= 1
ARCH ?=

# A compiler named on the command line or in the environment is used; CC=gcc or CC=clang alone
# names the C++ compiler of the same family.
ifneq ($(filter command line environment,$(origin CXX)),)
  COMPILER := $(CXX)
else ifneq ($(filter command line environment,$(origin CC)),)
  COMPILER := $(subst clang,clang++,$(subst gcc,g++,$(CC)))
else
  COMPILER :=
endif

# The compile jobs: -jN's N, or one a core for a plain -j or none (an unbounded count would
# start every compiler at once, more memory than a small worker has).
JOBS := $(patsubst -j%,%,$(filter -j%,$(MAKEFLAGS)))
ifeq ($(JOBS),)
  JOBS := $(shell nproc 2>/dev/null || echo 2)
endif
# The inner build gets its job count from --parallel, not from this make's job server.
BUILD_ENGINE = MAKEFLAGS= cmake --build $(1) --target sarvik --parallel $(JOBS)

# Everything but the plain build gets a folder of its own, one per compiler and processor, so
# that switching between them rebuilds nothing needlessly.
OWN_BUILD := build-make$(if $(COMPILER),-$(notdir $(COMPILER)))$(if $(ARCH),-$(ARCH))
ifeq ($(EXE),)
  OUTPUT := build/sarvik-pgo
  USE_PGO := 0
else
  OUTPUT := $(EXE)
  USE_PGO := $(PGO)
endif

CONFIGURE := -DCMAKE_BUILD_TYPE=Release $(if $(COMPILER),-DCMAKE_CXX_COMPILER=$(COMPILER)) \
             -DSARVIK_ARCH=$(ARCH)
# Only the engine is built in a folder of its own: no tests, no benchmarks.
OWN_CONFIGURE := $(CONFIGURE) -DSARVIK_TESTS=OFF -DSARVIK_BENCH=OFF
PROFILE := $(abspath $(OWN_BUILD))/pgo-profile

.PHONY: all pgo clean-make

all:
ifeq ($(EXE),)
	cmake -S . -B build $(CONFIGURE) -DSARVIK_PGO=OFF
	$(call BUILD_ENGINE,build)
else ifeq ($(USE_PGO),1)
	$(MAKE) --no-print-directory pgo
else
	cmake -S . -B $(OWN_BUILD) $(OWN_CONFIGURE) -DSARVIK_PGO=OFF
	$(call BUILD_ENGINE,$(OWN_BUILD))
	cp $(OWN_BUILD)/sarvik $(OUTPUT)
endif

# Both passes use the same folder: the compiler finds each file's record by its object's path.
pgo:
	rm -rf $(PROFILE)
	cmake -S . -B $(OWN_BUILD) $(OWN_CONFIGURE) -DSARVIK_PGO=GENERATE -DSARVIK_PGO_PROFILE=$(PROFILE)
	$(call BUILD_ENGINE,$(OWN_BUILD))
	$(OWN_BUILD)/sarvik bench > /dev/null 2>&1
	printf 'go perft 6\nquit\n' | $(OWN_BUILD)/sarvik > /dev/null 2>&1
	cmake -S . -B $(OWN_BUILD) $(OWN_CONFIGURE) -DSARVIK_PGO=USE -DSARVIK_PGO_PROFILE=$(PROFILE)
	$(call BUILD_ENGINE,$(OWN_BUILD))
	cp $(OWN_BUILD)/sarvik $(OUTPUT)

clean-make:
	rm -rf build-make*
