#pragma once
// The holder of the three saved records and their files; one of the game
// state's parts (`game().saveLoad`, game/game_state.h).
//
// Each record is held by value in a slot; the first use of any slot builds
// all three fresh records (so the dates of `fechasActividad` lie one day
// before that moment, on whatever clock is set then). A load overwrites the
// held record as a whole. Users reach a record through the holder every
// time, `game().saveLoad.datos->coin += 10;`, and keep no reference of their
// own.
//
// Saves replace their file atomically; a save or load that fails writes one
// debug log line naming the file and the reason, keeps the record as it was,
// and returns normally. A missing file is not a failure (first start).
//
// A file the game refused to read is never written over: before the first
// write to it, it is renamed aside (NAME.unreadable-YYYYMMDD-HHMMSS, local
// time) and left for good. Every file the game owns in the data folder is
// written through writeOwned() for that reason.
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "game/save/records.h"

namespace cumulo {

class SaveLoad {
public:
    template <class R>
    class Slot {
    public:
        explicit Slot(SaveLoad& owner) : owner_(owner) {}
        R* operator->() { return &get(); }
        R& operator*() { return get(); }
        R& get() {
            if (!value_) owner_.firstUse();
            return *value_;
        }

    private:
        friend class SaveLoad;
        SaveLoad& owner_;
        std::optional<R> value_;
    };

    SaveLoad() = default;
    SaveLoad(const SaveLoad&) = delete;  // the slots know their holder
    SaveLoad& operator=(const SaveLoad&) = delete;

    Slot<Datos> datos{*this};
    Slot<FechasActividad> fechasActividad{*this};
    Slot<Evaluador> evaluador{*this};

    static constexpr std::string_view FileDatos = "/DatosG.Zandrel";
    static constexpr std::string_view FileFechas = "/DatosFechas.Zandrel";
    static constexpr std::string_view FileEvaluador = "/Evaluador.Zandrel";

    void SaveDataG();
    void SaveDataFechas();
    void SaveDataEvaluador();
    void LoadDataG();
    void LoadDataFechas();
    void LoadDataEvaluador();

    // The app's private data directory; a file's path is this followed
    // directly by its file name. Until it is set saves are refused (logged),
    // rather than written to the file-system root, and loads find nothing.
    void setDataDir(std::string dir) { dataDir_ = std::move(dir); }
    const std::string& dataDir() const { return dataDir_; }
    std::string pathOf(std::string_view fileName) const { return dataDir_ + std::string(fileName); }

    // While set, saves write nothing (a replay's world changes no record).
    bool congelado = false;

    // Back to the state before first use: the next use builds fresh records.
    void ResetRecords();

    // The file at `path` was there but could not be read: keep it aside
    // before anything is written over it.
    void refused(const std::string& path) { refused_.insert(path); }
    // Replaces one of the game's own files (full path) atomically, moving a
    // refused file, or a link or anything else that is not a plain file, out
    // of the way first. False with `why`; a failure also counts for the notice.
    bool writeOwned(const std::string& path, std::span<const std::uint8_t> bytes, std::string& why);
    // Removes what a save cut off before its rename left beside each file
    // of the data folder the game owns (`names` as "/name"), files and links
    // alike, never following one.
    void clearStaleTemporaries(std::span<const std::string_view> names) const;

    // Saves that failed this session (a full disk, a read-only folder); each
    // save point tries again.
    int failedSaves() const { return failedSaves_; }
    // True once, the first time a save has failed: the player is told then.
    bool takeFailureNotice();

private:
    template <class R>
    void save(const R& record, std::string_view fileName);
    template <class R>
    void load(Slot<R>& slot, std::string_view fileName);
    void firstUse();

    std::string dataDir_;
    std::set<std::string> refused_;
    int failedSaves_ = 0;
    bool failureNoticed_ = false;
};

}  // namespace cumulo
