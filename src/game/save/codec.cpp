#include "game/save/codec.h"

namespace cumulo {
namespace {

using nrbf::MemberLayout;
using nrbf::Primitive;

constexpr MemberLayout kDatos[] = {
    {"record", Primitive::Int32},      {"coin", Primitive::Int32},         {"corazon", Primitive::Int32},
    {"poder", Primitive::Int32},       {"playerSelect", Primitive::Int32}, {"player2Unlock", Primitive::Boolean},
    {"hasJugado", Primitive::Boolean},
};
constexpr MemberLayout kFechas[] = {
    {"facebook", Primitive::DateTime},
    {"youtube", Primitive::DateTime},
    {"corazonByVideo", Primitive::DateTime},
};
constexpr MemberLayout kEvaluador[] = {
    {"acciones", Primitive::Int32},   {"evaluo", Primitive::Boolean},   {"accionesForAds", Primitive::Int32},
    {"isMusica", Primitive::Boolean}, {"isSonido", Primitive::Boolean},
};

const nrbf::ClassLayout kDatosClass{"Datos", kDatos};
const nrbf::ClassLayout kFechasClass{"FechasActividad", kFechas};
const nrbf::ClassLayout kEvaluadorClass{"Evaluador", kEvaluador};
const nrbf::ClassLayout* const kAll[] = {&kDatosClass, &kFechasClass, &kEvaluadorClass};

std::int32_t i32(const nrbf::Value& v) { return std::get<std::int32_t>(v); }
bool b(const nrbf::Value& v) { return std::get<bool>(v); }
eng::DateTime dt(const nrbf::Value& v) { return std::get<eng::DateTime>(v); }

template <class R>
bool decodeAs(std::span<const std::uint8_t> bytes, const nrbf::ClassLayout& cls, R& out, std::string& why,
              R (*fromValues)(const std::vector<nrbf::Value>&)) {
    const nrbf::ClassLayout* const accepted[] = {&cls};
    nrbf::ReadResult r = nrbf::read(bytes, accepted);
    if (!r.ok()) {
        why = r.error;
        return false;
    }
    out = fromValues(r.values);
    return true;
}

Datos datosFrom(const std::vector<nrbf::Value>& v) {
    Datos d;
    d.record = i32(v[0]);
    d.coin = i32(v[1]);
    d.corazon = i32(v[2]);
    d.poder = i32(v[3]);
    d.playerSelect = i32(v[4]);
    d.player2Unlock = b(v[5]);
    d.hasJugado = b(v[6]);
    return d;
}

FechasActividad fechasFrom(const std::vector<nrbf::Value>& v) {
    // Copy-initialised from the decoded values: no clock reading.
    return FechasActividad{dt(v[0]), dt(v[1]), dt(v[2])};
}

Evaluador evaluadorFrom(const std::vector<nrbf::Value>& v) {
    Evaluador e;
    e.acciones = i32(v[0]);
    e.evaluo = b(v[1]);
    e.accionesForAds = i32(v[2]);
    e.isMusica = b(v[3]);
    e.isSonido = b(v[4]);
    return e;
}

}  // namespace

const nrbf::ClassLayout& classLayoutDatos() { return kDatosClass; }
const nrbf::ClassLayout& classLayoutFechas() { return kFechasClass; }
const nrbf::ClassLayout& classLayoutEvaluador() { return kEvaluadorClass; }
std::span<const nrbf::ClassLayout* const> savedClasses() { return kAll; }

std::vector<nrbf::Value> toValues(const Datos& r) {
    return {r.record, r.coin, r.corazon, r.poder, r.playerSelect, r.player2Unlock, r.hasJugado};
}
std::vector<nrbf::Value> toValues(const FechasActividad& r) { return {r.facebook, r.youtube, r.corazonByVideo}; }
std::vector<nrbf::Value> toValues(const Evaluador& r) {
    return {r.acciones, r.evaluo, r.accionesForAds, r.isMusica, r.isSonido};
}

std::vector<std::uint8_t> encode(const Datos& r) { return nrbf::write(kDatosClass, toValues(r)); }
std::vector<std::uint8_t> encode(const FechasActividad& r) { return nrbf::write(kFechasClass, toValues(r)); }
std::vector<std::uint8_t> encode(const Evaluador& r) { return nrbf::write(kEvaluadorClass, toValues(r)); }

bool decode(std::span<const std::uint8_t> bytes, Datos& out, std::string& why) {
    return decodeAs(bytes, kDatosClass, out, why, &datosFrom);
}
bool decode(std::span<const std::uint8_t> bytes, FechasActividad& out, std::string& why) {
    return decodeAs(bytes, kFechasClass, out, why, &fechasFrom);
}
bool decode(std::span<const std::uint8_t> bytes, Evaluador& out, std::string& why) {
    return decodeAs(bytes, kEvaluadorClass, out, why, &evaluadorFrom);
}

}  // namespace cumulo
