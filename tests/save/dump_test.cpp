/*
 * Checks how save files are turned into readable text. Records are encoded in memory, written to a
 * temporary directory and passed to dumpSaveFile, whose return value and two output streams are
 * then compared. A readable file gives 0 and one line of JSON with nothing on the error stream; a
 * refused one gives 1 and a reason there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/save/codec.h"
#include "game/save/dump.h"
#include "support/temp_dir.h"

using namespace cumulo;

namespace {

class DumpTest : public ::testing::Test {
protected:
    // Uses one path for each call and truncates it, so a later record replaces the earlier one
    // with no bytes left over.
    std::string write(const std::vector<std::uint8_t>& b) {
        const std::string p = dir_ + "/file.Zandrel";
        std::ofstream(p, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
        return p;
    }
    // Empties both streams first, so the checks after a call see the text of that dump alone.
    int dump(const std::string& p) {
        out_.str("");
        err_.str("");
        return dumpSaveFile(p, out_, err_);
    }
    cumulo_test::TempDataDir data_;
    // Initialised from data_, so it must stay declared after it.
    std::string dir_ = data_.path();
    std::ostringstream out_, err_;
};

TEST_F(DumpTest, PrintsEachRecordAsOneLineOfJson) {
    EXPECT_EQ(dump(write(encode(Datos{}))), 0);
    EXPECT_EQ(out_.str(),
              "{\"class\":\"Datos\",\"record\":0,\"coin\":1000,\"corazon\":5,\"poder\":5,"
              "\"playerSelect\":1,\"player2Unlock\":false,\"hasJugado\":false}\n");
    EXPECT_EQ(err_.str(), "");

    EXPECT_EQ(dump(write(encode(Evaluador{3, true, -2, false, true}))), 0);
    EXPECT_EQ(out_.str(),
              "{\"class\":\"Evaluador\",\"acciones\":3,\"evaluo\":true,\"accionesForAds\":-2,"
              "\"isMusica\":false,\"isSonido\":true}\n");

    const auto local = *eng::DateTime::fromLocal(2026, 12, 22, 9, 30, 0);
    // On this date 02:30 comes twice where summer time ends that night; the kind tells this
    // reading from an ordinary local time.
    const auto repeated = eng::DateTime::fromTicks(639284922000000000, eng::DateTime::LocalAmbiguousDst);
    EXPECT_EQ(dump(write(encode(FechasActividad{local, repeated, local}))), 0);
    // raw packs the kind into the top two bits above the ticks: 2 * 2^62 + 639335286000000000 =
    // 9862707322854775808. That is beyond a signed 64-bit integer, so it has to be printed
    // unsigned.
    const std::string d1 =
        "{\"raw\":9862707322854775808,\"ticks\":639335286000000000,\"kind\":2,"
        "\"local\":\"2026-12-22T09:30:00.0000000\"}";
    const std::string d2 =
        "{\"raw\":14474342977282163712,\"ticks\":639284922000000000,\"kind\":3,"
        "\"local\":\"2026-10-25T02:30:00.0000000\"}";
    EXPECT_EQ(out_.str(), "{\"class\":\"FechasActividad\",\"facebook\":" + d1 + ",\"youtube\":" + d2 +
                              ",\"corazonByVideo\":" + d1 + "}\n");
}

TEST_F(DumpTest, RefusedFilesGiveOneLineWithTheReason) {
    auto bytes = encode(Datos{});
    // Cutting a valid encoding short, instead of writing junk, is what leads to the "truncated"
    // reason.
    bytes.resize(100);
    const std::string cut = write(bytes);
    EXPECT_EQ(dump(cut), 1);
    EXPECT_EQ(out_.str(), "");
    // The prefix, with its opening quote, is 12 characters long, so the path must start at index
    // 12.
    EXPECT_EQ(err_.str().find(cut), 12u);  // after: dump-save: "
    EXPECT_NE(err_.str().find("truncated"), std::string::npos);
    // The first newline is also the last character, so the message is a single line.
    EXPECT_EQ(err_.str().find('\n'), err_.str().size() - 1);

    EXPECT_EQ(dump(dir_ + "/none"), 1);
    EXPECT_NE(err_.str().find("no such file"), std::string::npos) << err_.str();
    EXPECT_EQ(dump(dir_), 1);
    EXPECT_NE(err_.str().find("not a regular file"), std::string::npos) << err_.str();
}

}  // namespace
