#include "game/save/save_load.h"

#include <cstdio>
#include <vector>

#include "engine/datetime.h"
#include "engine/log.h"
#include "game/save/codec.h"
#include "game/save/file_io.h"

namespace cumulo {

template <class R>
void SaveLoad::save(const R& record, std::string_view fileName) {
    if (congelado) return;  // a replay is playing: its world keeps nothing
    if (dataDir_.empty()) {
        eng::debugLog("save: " + std::string(fileName.substr(1)) + " not saved: no data directory set");
        return;
    }
    const std::string path = pathOf(fileName);
    const std::vector<std::uint8_t> bytes = encode(record);
    std::string why;
    if (!writeOwned(path, bytes, why))
        eng::debugLog("save: " + path + " not saved: " + why + "; the old file is kept");
}

bool SaveLoad::writeOwned(const std::string& path, std::span<const std::uint8_t> bytes, std::string& why) {
    // A link or a folder at the name was not made by us: kept aside too,
    // never written through.
    if (refused_.count(path) || isOddEntry(path)) {
        const eng::DateTime::Civil c = eng::DateTime::Now().civil();
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", c.year, c.month, c.day, c.hour, c.minute,
                      c.second);
        std::string asideWhy;
        const std::string aside = moveAside(path, stamp, asideWhy);
        if (!aside.empty()) {
            eng::debugLog("save: " + path + " could not be read; kept aside as " + aside + " before this save");
        } else if (!asideWhy.empty()) {
            why = "the unreadable file could not be kept aside (" + asideWhy + ")";
            ++failedSaves_;
            return false;
        }  // else gone already: nothing left to keep
        refused_.erase(path);
    }
    if (!replaceFileAtomically(path, bytes, why)) {
        ++failedSaves_;
        return false;
    }
    return true;
}

void SaveLoad::clearStaleTemporaries(std::span<const std::string_view> names) const {
    if (dataDir_.empty()) return;
    for (std::string_view name : names) removeStaleTemporary(pathOf(name));
}

bool SaveLoad::takeFailureNotice() {
    if (failedSaves_ == 0 || failureNoticed_) return false;
    failureNoticed_ = true;
    return true;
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
    refused(path);
    eng::debugLog("save: " + path + " not loaded: " + why +
                  "; the record is kept, and the file is kept aside before the next save");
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
