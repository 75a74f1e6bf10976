#include "game/save/save_load.h"

#include <vector>

#include "engine/log.h"
#include "game/save/codec.h"
#include "game/save/file_io.h"

namespace cumulo {

template <class R>
void SaveLoad::save(const R& record, std::string_view fileName) const {
    if (congelado) return;  // a replay is playing: its world keeps nothing
    if (dataDir_.empty()) {
        eng::debugLog("save: " + std::string(fileName.substr(1)) + " not saved: no data directory set");
        return;
    }
    const std::string path = pathOf(fileName);
    const std::vector<std::uint8_t> bytes = encode(record);
    std::string why;
    if (!replaceFileAtomically(path, bytes, why))
        eng::debugLog("save: " + path + " not saved: " + why + "; the old file is kept");
}

template <class R>
void SaveLoad::load(Slot<R>& slot, std::string_view fileName) {
    // Build the fresh records first, so the holder's first use is this one
    // whether or not the file is there.
    R& held = slot.get();
    if (dataDir_.empty()) return;
    const std::string path = pathOf(fileName);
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

}  // namespace cumulo
