# The two commands of the README: `make run` and `make test`.
BUILD      := build
TEST_BUILD := build/test
BENCH_BUILD := build/bench
JOBS       ?= $(shell nproc)

.PHONY: all deps run test bench clean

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

clean:
	rm -rf $(BUILD)
