#pragma once
// The holder of the three saved records and their files.
//
// Each record is held by value in a static slot; the first use of any slot
// builds all three fresh records (so the dates of `fechasActividad` lie one
// day before that moment, on whatever clock is set then). A load overwrites
// the held record as a whole. Users reach a record through the holder every
// time, `SaveLoad::datos->coin += 10;`, and keep no reference of their own.
//
// Saves replace their file atomically; a save or load that fails writes one
// debug log line naming the file and the reason, keeps the record as it was,
// and returns normally. A missing file is not a failure (first start).
#include <optional>
#include <string>
#include <string_view>

#include "game/save/records.h"

namespace cumulo {

class SaveLoad {
public:
    template <class R>
    class Slot {
    public:
        R* operator->() { return &get(); }
        R& operator*() { return get(); }
        R& get() {
            if (!value_) SaveLoad::firstUse();
            return *value_;
        }

    private:
        friend class SaveLoad;
        std::optional<R> value_;
    };

    static inline Slot<Datos> datos;
    static inline Slot<FechasActividad> fechasActividad;
    static inline Slot<Evaluador> evaluador;

    static constexpr std::string_view FileDatos = "/DatosG.Zandrel";
    static constexpr std::string_view FileFechas = "/DatosFechas.Zandrel";
    static constexpr std::string_view FileEvaluador = "/Evaluador.Zandrel";

    static void SaveDataG();
    static void SaveDataFechas();
    static void SaveDataEvaluador();
    static void LoadDataG();
    static void LoadDataFechas();
    static void LoadDataEvaluador();

    // The app's private data directory; a file's path is this followed
    // directly by its file name. Until it is set saves are refused (logged),
    // rather than written to the file-system root, and loads find nothing.
    static void setDataDir(std::string dir);
    static std::string dataDir();
    static std::string pathOf(std::string_view fileName);

    // While set, saves write nothing (a replay's world changes no record).
    static inline bool congelado = false;

    // Back to the state before first use: the next use builds fresh records.
    static void ResetRecords();

private:
    static void firstUse();
};

}  // namespace cumulo
