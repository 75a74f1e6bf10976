/*
 * Converts the saved records to and from the stream, driven by each record's fields() table
 * instead of code per record. The table yields the class layout, the list of values to write and
 * the places to store the values read, so the three agree on order and type. Encoding passes
 * layout and values to nrbf::write; decoding has nrbf::read check the bytes against one layout,
 * then copies the values into the record. The public overloads only pick the record type for the
 * templates.
 */
#include "game/save/codec.h"

#include <type_traits>
#include <variant>

namespace cumulo {
namespace {

using nrbf::MemberLayout;

// A record's class in the file: its name, and its members as its fields()
// lists them.
template <class R>
class RecordClass {
public:
    // layout_ is built before the body fills the array, so it has to refer to members_ rather than
    // hold a copy. A copied or moved object would leave its layout pointing at the old array; the
    // function statics below stay where they are made.
    explicit RecordClass(std::string_view name) : layout_{name, members_} {
        const auto& fields = R::fields();
        for (std::size_t i = 0; i < fields.size(); ++i) members_[i] = {fields[i].name, fields[i].type};
    }
    const nrbf::ClassLayout& layout() const { return layout_; }

private:
    std::array<MemberLayout, std::tuple_size_v<std::remove_cvref_t<decltype(R::fields())>>> members_{};
    nrbf::ClassLayout layout_;
};

template <class R>
const nrbf::ClassLayout& layoutOf();
template <>
const nrbf::ClassLayout& layoutOf<Datos>() {
    // Built on the first call and kept to the end of the program, so the returned reference can be
    // held.
    static const RecordClass<Datos> c("Datos");
    return c.layout();
}
template <>
const nrbf::ClassLayout& layoutOf<FechasActividad>() {
    static const RecordClass<FechasActividad> c("FechasActividad");
    return c.layout();
}
template <>
const nrbf::ClassLayout& layoutOf<Evaluador>() {
    static const RecordClass<Evaluador> c("Evaluador");
    return c.layout();
}

template <class R>
std::vector<nrbf::Value> valuesOf(const R& r) {
    std::vector<nrbf::Value> values;
    values.reserve(R::fields().size());
    // Each entry holds a member pointer of one of several types; visiting it reads that member.
    // The values come out in table order, which nrbf::write needs.
    for (const auto& f : R::fields()) std::visit([&](auto m) { values.emplace_back(r.*m); }, f.member);
    return values;
}

template <class R>
bool decodeAs(std::span<const std::uint8_t> bytes, R& out, std::string& why) {
    // Just this record's class is accepted, so a file holding another record is refused by its
    // class name.
    const nrbf::ClassLayout* const accepted[] = {&layoutOf<R>()};
    const nrbf::ReadResult r = nrbf::read(bytes, accepted);
    if (!r.ok()) {
        why = r.error;
        return false;
    }
    // Every field is in the file and of its type (the reader checked): each
    // is written, none kept, and nothing reads the clock as a fresh
    // FechasActividad would.
    const auto& fields = R::fields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        std::visit(
            [&](auto m) {
                using T = std::remove_reference_t<decltype(out.*m)>;
                // r.values follows the layout's order, not the file's, so index i is the same
                // member in both lists.
                out.*m = std::get<T>(r.values[i]);
            },
            fields[i].member);
    return true;
}

}  // namespace

const nrbf::ClassLayout& classLayoutDatos() { return layoutOf<Datos>(); }
const nrbf::ClassLayout& classLayoutFechas() { return layoutOf<FechasActividad>(); }
const nrbf::ClassLayout& classLayoutEvaluador() { return layoutOf<Evaluador>(); }
std::span<const nrbf::ClassLayout* const> savedClasses() {
    // Static, because the returned span refers to this array after the call ends.
    static const nrbf::ClassLayout* const all[] = {&classLayoutDatos(), &classLayoutFechas(),
                                                   &classLayoutEvaluador()};
    return all;
}

std::vector<nrbf::Value> toValues(const Datos& r) { return valuesOf(r); }
std::vector<nrbf::Value> toValues(const FechasActividad& r) { return valuesOf(r); }
std::vector<nrbf::Value> toValues(const Evaluador& r) { return valuesOf(r); }

std::vector<std::uint8_t> encode(const Datos& r) { return nrbf::write(layoutOf<Datos>(), valuesOf(r)); }
std::vector<std::uint8_t> encode(const FechasActividad& r) {
    return nrbf::write(layoutOf<FechasActividad>(), valuesOf(r));
}
std::vector<std::uint8_t> encode(const Evaluador& r) { return nrbf::write(layoutOf<Evaluador>(), valuesOf(r)); }

bool decode(std::span<const std::uint8_t> bytes, Datos& out, std::string& why) {
    return decodeAs(bytes, out, why);
}
bool decode(std::span<const std::uint8_t> bytes, FechasActividad& out, std::string& why) {
    return decodeAs(bytes, out, why);
}
bool decode(std::span<const std::uint8_t> bytes, Evaluador& out, std::string& why) {
    return decodeAs(bytes, out, why);
}

}  // namespace cumulo
