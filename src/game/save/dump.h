#pragma once
// `--dump-save FILE`: shows what a save file holds, for QA and bug reports.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace cumulo {

// Prints the record in the file as one line of JSON on `out`, e.g.
//   {"class":"Datos","record":0,"coin":1000,...}
// with dates as {"raw":N,"ticks":N,"kind":2,"local":"2026-12-22T09:30:00.0000000"};
// or one line on `err` naming the reason the file is refused. Returns the
// exit code: 0 printed, 1 refused.
int dumpSaveFile(const std::string& path, std::ostream& out, std::ostream& err);

// The JSON line for bytes already in memory; false and `why` on refusal.
bool dumpSaveBytes(const std::vector<std::uint8_t>& bytes, std::string& json, std::string& why);

}  // namespace cumulo
