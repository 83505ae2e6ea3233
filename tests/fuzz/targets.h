#pragma once
// The fuzz targets, one for each reader of outside input: the three data files through check,
// an import file in CSV and in JSON, and a key script. Each takes any bytes and stops the
// process (abort) when a promise breaks; a crash, a hang or a leak is found by the sanitizers
// and libFuzzer around it. `make fuzz` runs them under libFuzzer; the test suite runs each once
// over its corpus in tests/fuzz/corpus/NAME.
#include <string_view>

namespace fuzz {

// The input is the three files: two 16-bit little-endian lengths, the title file and the
// extended-description file of those lengths, the purchase file the rest. check reads them and
// writes nothing; check --repair then leaves nothing that it could still mend.
void check_records(std::string_view input);
// The input imported into a reset catalogue: refused with reasons free of control characters
// and with the catalogue as it was, or taken whole, after which check finds it sound.
void import_csv(std::string_view input);
void import_json(std::string_view input);
// The input read as a replay key script: keys of the PC's kinds, or a reason free of control
// characters.
void read_key_script(std::string_view input);

struct Target {
  const char* name;
  void (*run)(std::string_view input);
};
inline constexpr Target Targets[] = {{"check", check_records},
                                     {"csv", import_csv},
                                     {"json", import_json},
                                     {"keys", read_key_script}};

}  // namespace fuzz
