#pragma once
// Writer and reader for the small part of MS-NRBF the save files use: one
// object graph whose root is a flat class with primitive members (32-bit
// integers, bools, dates), declared with member names and types:
//
//   stream header (0) | library (12) | class with members and types (5) |
//   member values | message end (11)
//
// The reader decodes exactly this shape, matches members by name (their order
// in the file is free), checks every length against the bytes at hand and
// refuses anything else with a reason.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/datetime.h"

namespace cumulo::nrbf {

// Record types and primitive type codes of the format.
enum RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithMembersAndTypes = 5,
    MessageEnd = 11,
    BinaryLibrary = 12,
};
enum class Primitive : std::uint8_t { Boolean = 1, Int32 = 8, DateTime = 13 };
inline constexpr std::uint8_t BinaryTypePrimitive = 0;

inline constexpr std::string_view LibraryName =
    "Game-Behaviours, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::int32_t RootObjectId = 1;
inline constexpr std::int32_t LibraryId = 2;

using Value = std::variant<std::int32_t, bool, eng::DateTime>;

struct MemberLayout {
    std::string_view name;
    Primitive type;
};

struct ClassLayout {
    std::string_view name;
    std::span<const MemberLayout> members;
};

// One stream for the class with the values given in member order. The
// values must match the members' types (a mismatch throws std::logic_error,
// a programming error, never a data error).
std::vector<std::uint8_t> write(const ClassLayout& cls, std::span<const Value> values);

struct ReadResult {
    const ClassLayout* cls = nullptr;  // the class the root turned out to be
    std::vector<Value> values;         // in the member order of cls, whatever the file's order
    std::string error;                 // why the stream was refused; empty on success
    bool ok() const { return error.empty(); }
};

// Reads one stream whose root must be one of the accepted classes.
ReadResult read(std::span<const std::uint8_t> bytes, std::span<const ClassLayout* const> accepted);

}  // namespace cumulo::nrbf
