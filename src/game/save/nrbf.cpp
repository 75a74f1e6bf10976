/*
 * Writes and reads a stream holding one object whose members are 32-bit integers, bools and local
 * dates. The order is fixed: header, library, class record with names and types, values, end
 * record. Reading goes through `read`, which runs `decode` over the In reader; whatever is wrong
 * with the bytes is thrown as Refused and becomes the result's error text, so callers get a whole
 * record or a reason. Values pass in and out in the ClassLayout's member order. Misuse of `write`
 * is a caller's mistake and throws std::logic_error instead.
 */
#include "game/save/nrbf.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>

#include "engine/bytes.h"
#include "engine/utf8.h"

namespace cumulo::nrbf {
namespace {

// Tells whether the value's alternative is the one the type calls for. `write` relies on this
// before it picks an encoding from the alternative alone.
bool holds(const Value& v, Primitive t) {
    switch (t) {
        case Primitive::Int32:
            return std::holds_alternative<std::int32_t>(v);
        case Primitive::Boolean:
            return std::holds_alternative<bool>(v);
        case Primitive::DateTime:
            return std::holds_alternative<eng::DateTime>(v);
    }
    return false;
}

// Strings are .NET's: a 7-bit encoded length that is a non-negative Int32.
constexpr std::uint32_t kMaxStringBytes = std::numeric_limits<std::int32_t>::max();

// ---- reading ----------------------------------------------------------------

// Any text from the file that goes into a message: printable ASCII only, and
// short, so a hostile file cannot flood or garble the log.
std::string printable(std::string_view s) { return eng::quoteForMessage(s, 40, eng::QuoteStyle::AsciiBytes); }

// Thrown by the reading code and caught in `read`; it does not leave this namespace's public
// functions.
struct Refused {
    std::string why;
};

// The byte reader, refusing the stream at its first fault.
class In {
public:
    // Each read takes a `what`, the name of the part being read, which ends up in the message if
    // the bytes run out there. A read that fails throws, so decode needs no test after each call.
    explicit In(std::span<const std::uint8_t> b) : r_(b) {}

    std::size_t pos() const { return r_.pos(); }
    std::size_t left() const { return r_.left(); }
    bool atEnd() const { return r_.atEnd(); }

    std::uint8_t u8(std::string_view what) { return checked(r_.u8(what)); }
    std::int32_t i32(std::string_view what) { return checked(r_.i32(what)); }
    std::uint64_t u64(std::string_view what) { return checked(r_.le<std::uint64_t>(what)); }
    std::string str(std::string_view what) { return checked(r_.lebText(what, kMaxStringBytes)); }

private:
    template <class T>
    T checked(T v) const {
        // A value from a failed read is dropped here and does not reach the caller.
        if (r_.ok()) return v;
        const eng::ByteFault& f = r_.fault();
        if (f.kind == eng::ByteFault::Kind::Truncated)
            throw Refused{"truncated: the file ends at byte " + std::to_string(r_.size()) + " inside " + f.what +
                          " (needs " + std::to_string(f.missing) + " more)"};
        // The only other fault these reads have: a string length past its
        // bound, found on the length's last byte.
        throw Refused{"bad string length at byte " + std::to_string(f.at - 1) + " in " + f.what};
    }
    eng::ByteReader r_;
};

// Null for numbers without a name here, such as 18 to 20, so callers must test the result before
// adding it to a string.
const char* recordTypeName(unsigned t) {
    // The format's record types, for the messages of refused streams.
    switch (t) {
        case 0:
            return "stream header";
        case 1:
            return "class with id";
        case 2:
            return "system class with members";
        case 3:
            return "class with members";
        case 4:
            return "system class with members and types";
        case 5:
            return "class with members and types";
        case 6:
            return "object string";
        case 7:
            return "binary array";
        case 8:
            return "member primitive typed";
        case 9:
            return "member reference";
        case 10:
            return "object null";
        case 11:
            return "message end";
        case 12:
            return "library";
        case 13:
            return "object null multiple 256";
        case 14:
            return "object null multiple";
        case 15:
            return "array single primitive";
        case 16:
            return "array single object";
        case 17:
            return "array single string";
        case 21:
            return "method call";
        case 22:
            return "method return";
        default:
            return nullptr;
    }
}

// Builds the refusal and leaves the throw to the caller. Type 6 at byte 17 reads "record type 6
// (object string) at byte 17 where ... was expected"; type 18 reads "unknown record type 18 at
// byte 17".
Refused unexpectedRecord(unsigned t, std::size_t at, std::string_view expected) {
    const char* name = recordTypeName(t);
    if (!name) return Refused{"unknown record type " + std::to_string(t) + " at byte " + std::to_string(at)};
    return Refused{"record type " + std::to_string(t) + " (" + name + ") at byte " + std::to_string(at) +
                   " where " + std::string(expected) + " was expected"};
}

// The format's type code, with a name for the three the records use; another code, say 6, is shown
// as the bare number.
std::string primitiveName(unsigned t) {
    switch (t) {
        case 1:
            return "1 (bool)";
        case 8:
            return "8 (32-bit integer)";
        case 13:
            return "13 (date and time)";
        default:
            return std::to_string(t);
    }
}

// Walks the stream once from front to back and throws Refused at the first thing that does not
// fit. The class's names and types are checked in full before a value is read, so the value loop
// can trust the layout's types.
ReadResult decode(std::span<const std::uint8_t> bytes, std::span<const ClassLayout* const> accepted) {
    In in(bytes);

    // Stream header.
    if (const unsigned t = in.u8("the stream header"); t != SerializedStreamHeader)
        throw unexpectedRecord(t, 0, "the stream header");
    // The id has to come back on the class record further down; that is how the root object is
    // recognised.
    const std::int32_t rootId = in.i32("the stream header");
    in.i32("the stream header");  // header id: no headers follow in either case
    const std::int32_t major = in.i32("the stream header");
    const std::int32_t minor = in.i32("the stream header");
    if (major != 1 || minor != 0)
        throw Refused{"format version " + std::to_string(major) + "." + std::to_string(minor) +
                      ", expected 1.0"};
    if (rootId <= 0) throw Refused{"root object id " + std::to_string(rootId) + " is not valid"};

    // Libraries, then the root's class record.
    std::vector<std::int32_t> libraries;
    // Takes any number of library records and stops at the class record. Each pass uses up bytes,
    // so a stream without a class record ends in a refusal, not an endless loop.
    for (;;) {
        // Noted before the type byte is read, so messages point at the record's start. The header
        // takes 1 + 4 * 4 bytes, which puts the first record at byte 17.
        const std::size_t at = in.pos();
        const unsigned t = in.u8("the record after the header");
        if (t == ClassWithMembersAndTypes) break;
        if (t != BinaryLibrary) throw unexpectedRecord(t, at, "a library or the root class record");
        const std::int32_t id = in.i32("a library record");
        // Read to move past it; the name itself is not compared, only the id matters later.
        in.str("a library name");
        if (id <= 0 || std::find(libraries.begin(), libraries.end(), id) != libraries.end())
            throw Refused{"library id " + std::to_string(id) + " at byte " + std::to_string(at) +
                          " is not valid or declared twice"};
        libraries.push_back(id);
    }

    const std::int32_t objectId = in.i32("the class record");
    if (objectId != rootId)
        throw Refused{"the class record is object " + std::to_string(objectId) + ", not the root object " +
                      std::to_string(rootId)};
    const std::string className = in.str("the class name");
    // Will point at one of the caller's layouts and is returned in the result, so those layouts
    // must outlive it.
    const ClassLayout* cls = nullptr;
    for (const ClassLayout* c : accepted)
        if (c->name == className) cls = c;
    if (!cls) {
        std::string expected;
        for (const ClassLayout* c : accepted)
            expected += (expected.empty() ? "" : " or ") + std::string(c->name);
        throw Refused{"root is of class '" + printable(className) + "', not " + expected};
    }

    const std::int32_t count = in.i32("the member count");
    // Each member needs at least a name length and two type bytes.
    if (count < 0) throw Refused{"negative member count " + std::to_string(count)};
    // Tested before the reserve below, so a short file cannot ask for a huge allocation: 1000
    // members with 200 bytes left need 3000 and are refused. The product is taken in 64 bits
    // because a large count times 3 would overflow 32.
    if (static_cast<std::uint64_t>(count) * 3 > in.left())
        throw Refused{"truncated: the file ends at byte " + std::to_string(bytes.size()) +
                      ", too soon for the " + std::to_string(count) + " members it declares"};

    // Position of each file member in the class's member list.
    std::vector<std::size_t> slot;
    // slot[i] is the layout index of the file's i-th member. If the class lists A, B and the file
    // B, A, slot is {1, 0}. Files may therefore order their members differently from the layout.
    slot.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string name = in.str("a member name");
        std::size_t k = 0;
        while (k < cls->members.size() && cls->members[k].name != name) ++k;
        if (k == cls->members.size())
            throw Refused{"class " + std::string(cls->name) + " has no member '" + printable(name) + "'"};
        // Together with the check for missing members below, this makes slot hold each layout
        // index exactly once, so no value is left unset or written twice.
        if (std::find(slot.begin(), slot.end(), k) != slot.end())
            throw Refused{"member '" + std::string(cls->members[k].name) + "' appears twice"};
        slot.push_back(k);
    }
    for (std::size_t k = 0; k < cls->members.size(); ++k)
        if (std::find(slot.begin(), slot.end(), k) == slot.end())
            throw Refused{"member '" + std::string(cls->members[k].name) + "' is missing"};

    // The stream lists the binary types of all members first and the primitive types after them,
    // hence two loops. Both go in file order, through slot.
    for (std::size_t k : slot)
        if (const unsigned bt = in.u8("the binary types"); bt != BinaryTypePrimitive)
            throw Refused{"member '" + std::string(cls->members[k].name) + "' has binary type " +
                          std::to_string(bt) + ", expected 0 (primitive)"};
    for (std::size_t k : slot) {
        const unsigned pt = in.u8("the primitive types");
        const auto want = static_cast<unsigned>(cls->members[k].type);
        if (pt != want)
            throw Refused{"member '" + std::string(cls->members[k].name) + "' has type " + primitiveName(pt) +
                          ", expected " + primitiveName(want)};
    }
    // Follows the type lists and must name a library declared before the class record.
    const std::int32_t libraryId = in.i32("the class's library id");
    if (std::find(libraries.begin(), libraries.end(), libraryId) == libraries.end())
        throw Refused{"the class names library " + std::to_string(libraryId) + ", which was not declared"};

    ReadResult r;
    r.cls = cls;
    // Sized up front because the loop fills it by layout index, which need not rise from one
    // member to the next.
    r.values.resize(cls->members.size());
    for (std::size_t k : slot) {
        const MemberLayout& m = cls->members[k];
        const std::string what = "the value of '" + std::string(m.name) + "'";
        switch (m.type) {
            case Primitive::Int32:
                r.values[k] = in.i32(what);
                break;
            case Primitive::Boolean: {
                const unsigned b = in.u8(what);
                // Only 0 and 1 are taken; another byte is refused rather than read as true, since
                // writing it back would change the file.
                if (b > 1)
                    throw Refused{"member '" + std::string(m.name) + "' holds " + std::to_string(b) +
                                  ", not a bool"};
                r.values[k] = b == 1;
                break;
            }
            case Primitive::DateTime: {
                // The 64 raw bits carry both the ticks and the kind. Only local times pass, and
                // the ticks are checked against the largest date.
                const auto d = eng::DateTime::fromRaw(in.u64(what));
                if (!d.isLocal())
                    throw Refused{"date '" + std::string(m.name) + "' has kind " + std::to_string(d.kind()) +
                                  ", not a local time"};
                if (d.ticks() > eng::DateTime::MaxTicks)
                    throw Refused{"date '" + std::string(m.name) + "' is out of range"};
                r.values[k] = d;
                break;
            }
        }
    }

    // Kept for the message, as reading the type byte moves the position on.
    const std::size_t endAt = in.pos();
    if (const unsigned t = in.u8("the end record"); t != MessageEnd)
        throw Refused{recordTypeName(t)
                          ? "record type " + std::to_string(t) + " at byte " + std::to_string(endAt) +
                                " after the values, before the end record"
                          : "unknown record type " + std::to_string(t) + " at byte " + std::to_string(endAt) +
                                " after the values, before the end record"};
    // The end record must be the last byte, so data appended to a good stream is refused too.
    if (!in.atEnd()) throw Refused{std::to_string(in.left()) + " stray bytes after the end record"};
    return r;
}

}  // namespace

// The values must come in the layout's member order, one for each member. Both checks run before
// the first byte is written; they catch a wrong count or type, but not two swapped values of the
// same type.
std::vector<std::uint8_t> write(const ClassLayout& cls, std::span<const Value> values) {
    if (values.size() != cls.members.size())
        throw std::logic_error("nrbf::write: value count does not match the class");
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!holds(values[i], cls.members[i].type))
            throw std::logic_error("nrbf::write: value type does not match member " +
                                   std::string(cls.members[i].name));
    eng::ByteWriter out;
    out.u8(SerializedStreamHeader);
    // The same id is written again on the class record, as decode requires the two to match.
    out.i32(RootObjectId);
    out.i32(-1);  // no headers
    out.i32(1);   // major version
    out.i32(0);   // minor version

    out.u8(BinaryLibrary);
    // Repeated after the member types, where the class names its library.
    out.i32(LibraryId);
    out.lebText(LibraryName);

    out.u8(ClassWithMembersAndTypes);
    out.i32(RootObjectId);
    out.lebText(cls.name);
    out.i32(static_cast<std::int32_t>(cls.members.size()));
    // Names, binary types, primitive types and values all follow the one member order, which is
    // what ties a value to its name when read back.
    for (const MemberLayout& m : cls.members) out.lebText(m.name);
    for (std::size_t i = 0; i < cls.members.size(); ++i) out.u8(BinaryTypePrimitive);
    for (const MemberLayout& m : cls.members) out.u8(static_cast<std::uint8_t>(m.type));
    out.i32(LibraryId);

    for (const Value& v : values) {
        // After the checks above the last branch can only be a date. An integer takes 4 bytes, a
        // bool 1 and a date 8, with no marker between them.
        if (auto* i = std::get_if<std::int32_t>(&v))
            out.i32(*i);
        else if (auto* b = std::get_if<bool>(&v))
            out.u8(*b ? 1 : 0);
        else
            out.le(std::get<eng::DateTime>(v).raw());
    }
    out.u8(MessageEnd);
    return out.take();
}

// Turns a refusal into an ordinary result. Other exceptions, such as running out of memory, pass
// through.
ReadResult read(std::span<const std::uint8_t> bytes, std::span<const ClassLayout* const> accepted) {
    try {
        return decode(bytes, accepted);
    } catch (const Refused& r) {
        // A fresh result, so none of the values read before the fault can be seen. An empty reason
        // is replaced, so a refusal does not carry an empty error.
        ReadResult out;
        out.error = r.why.empty() ? "refused" : r.why;
        return out;
    }
}

}  // namespace cumulo::nrbf
