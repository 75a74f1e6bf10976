#pragma once
// Each saved record as an MS-NRBF class: its name, its members as the
// record's fields() lists them, and the conversion to and from the stream.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/save/nrbf.h"
#include "game/save/records.h"

namespace cumulo {

const nrbf::ClassLayout& classLayoutDatos();
const nrbf::ClassLayout& classLayoutFechas();
const nrbf::ClassLayout& classLayoutEvaluador();
// The three, for readers that take whichever record a file holds.
std::span<const nrbf::ClassLayout* const> savedClasses();

std::vector<std::uint8_t> encode(const Datos& r);
std::vector<std::uint8_t> encode(const FechasActividad& r);
std::vector<std::uint8_t> encode(const Evaluador& r);

// Decodes a whole file; on refusal `out` is left untouched and `why` says why.
bool decode(std::span<const std::uint8_t> bytes, Datos& out, std::string& why);
bool decode(std::span<const std::uint8_t> bytes, FechasActividad& out, std::string& why);
bool decode(std::span<const std::uint8_t> bytes, Evaluador& out, std::string& why);

// The record's values in member order.
std::vector<nrbf::Value> toValues(const Datos& r);
std::vector<nrbf::Value> toValues(const FechasActividad& r);
std::vector<nrbf::Value> toValues(const Evaluador& r);

}  // namespace cumulo
