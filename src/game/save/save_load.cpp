#include "game/save/save_load.h"

#include <vector>

#include "engine/log.h"
#include "game/save/codec.h"
#include "game/save/file_io.h"

namespace cumulo {
namespace {

std::string& dataDirectory() {
    static std::string dir;
    return dir;
}

template <class R>
void save(const R& record, std::string_view fileName) {
    if (SaveLoad::congelado) return;  // a replay is playing: its world keeps nothing
    if (dataDirectory().empty()) {
        eng::debugLog("save: " + std::string(fileName.substr(1)) + " not saved: no data directory set");
        return;
    }
    const std::string path = SaveLoad::pathOf(fileName);
    const std::vector<std::uint8_t> bytes = encode(record);
    std::string why;
    if (!replaceFileAtomically(path, bytes, why))
        eng::debugLog("save: " + path + " not saved: " + why + "; the old file is kept");
}

template <class R>
void load(SaveLoad::Slot<R>& slot, std::string_view fileName) {
    // Build the fresh records first, so the holder's first use is this one
    // whether or not the file is there.
    R& held = slot.get();
    if (dataDirectory().empty()) return;
    const std::string path = SaveLoad::pathOf(fileName);
    // A save cut off by a crash leaves its temporary file; the real file is
    // still whole (old or new), so the leftover only takes space.
    removeStaleTemporary(path);
    std::vector<std::uint8_t> bytes;
    std::string why;
    switch (readSaveFile(path, bytes, why)) {
        case ReadStatus::Missing:
            return;
        case ReadStatus::Failed:
            break;
        case ReadStatus::Ok: {
            R loaded = held;
            if (decode(bytes, loaded, why)) {
                held = loaded;
                return;
            }
            break;
        }
    }
    eng::debugLog("save: " + path + " not loaded: " + why + "; the record is kept");
}

}  // namespace

void SaveLoad::firstUse() {
    // Every slot at once, in field order.
    if (!datos.value_) datos.value_.emplace();
    if (!fechasActividad.value_) fechasActividad.value_.emplace();
    if (!evaluador.value_) evaluador.value_.emplace();
}

void SaveLoad::ResetRecords() {
    datos.value_.reset();
    fechasActividad.value_.reset();
    evaluador.value_.reset();
}

void SaveLoad::SaveDataG() { save(*datos, FileDatos); }
void SaveLoad::SaveDataFechas() { save(*fechasActividad, FileFechas); }
void SaveLoad::SaveDataEvaluador() { save(*evaluador, FileEvaluador); }
void SaveLoad::LoadDataG() { load(datos, FileDatos); }
void SaveLoad::LoadDataFechas() { load(fechasActividad, FileFechas); }
void SaveLoad::LoadDataEvaluador() { load(evaluador, FileEvaluador); }

void SaveLoad::setDataDir(std::string dir) { dataDirectory() = std::move(dir); }
std::string SaveLoad::dataDir() { return dataDirectory(); }
std::string SaveLoad::pathOf(std::string_view fileName) { return dataDirectory() + std::string(fileName); }

}  // namespace cumulo
