# The two commands of the README: `make run` and `make test`.
BUILD      := build
TEST_BUILD := build/test
BENCH_BUILD := build/bench
FUZZ_BUILD := build/fuzz
JOBS       ?= $(shell nproc)
# How long `make fuzz` runs each target.
FUZZ_SECONDS ?= 60
# Corpus name : entry function of each fuzz target (tests/fuzz/targets.h).
FUZZ_TARGETS := check:check_records csv:import_csv json:import_json keys:read_key_script

.PHONY: all deps run test bench fuzz clean

all:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target reelchronicle

# Installs whatever Debian package the build or the tests still lack (see the script).
deps:
	@scripts/install-deps

run: deps all
	./$(BUILD)/reelchronicle

test: deps
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DREELCHRONICLE_SANITIZE=ON >/dev/null
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

bench:
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target reelbench
	./$(BENCH_BUILD)/reelbench

# Each fuzz target under libFuzzer (clang) for FUZZ_SECONDS, from its corpus in the tree; the new
# inputs it finds are kept in build/fuzz/found/NAME, a failing one as build/fuzz/crash-*.
fuzz:
	@scripts/install-deps --fuzz
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DREELCHRONICLE_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(foreach t,$(FUZZ_TARGETS),fuzz_$(lastword $(subst :, ,$(t))))
	@for target in $(FUZZ_TARGETS); do \
	  name=$${target%%:*}; entry=$${target#*:}; \
	  mkdir -p $(FUZZ_BUILD)/found/$$name; \
	  echo "fuzz: $$name for $(FUZZ_SECONDS) s"; \
	  ./$(FUZZ_BUILD)/fuzz_$$entry -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/ $(FUZZ_BUILD)/found/$$name tests/fuzz/corpus/$$name || exit 1; \
	done

# The tree as .clang-format has it; CI refuses a tree that is not.
SOURCES = $(shell git ls-files '*.cpp' '*.h' | grep -v '^tests/fuzz/corpus/')
format:
	clang-format -i $(SOURCES)

format-check:
	@clang-format --dry-run --Werror $(SOURCES) && echo "the tree is formatted"

clean:
	rm -rf $(BUILD)
