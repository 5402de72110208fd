// What a batch run hands a script: the statuses of the errors, and the JSON
// object, whose strings stay valid whatever a file name or a telephone holds.

#include <gtest/gtest.h>

#include <string>

#include "app/BatchResult.h"

namespace etacs::app {
namespace {

TEST(BatchResult, JsonStringsEscapeControlsQuotesAndBytesThatAreNoUtf8) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "\"plain\""},
        {"say \"yes\"", "\"say \\\"yes\\\"\""},
        {"a\\b", "\"a\\\\b\""},
        {"one\ntwo\r\tthree", "\"one\\ntwo\\r\\tthree\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""},
        {"\x1b[2J\x7f", "\"\\u001b[2J\\u007f\""},
        // Code-page text turned into UTF-8 passes as it is.
        {"\xc3\x85LANDSTEL \xe2\x95\x90", "\"\xc3\x85LANDSTEL \xe2\x95\x90\""},
        // A raw code-page byte, a cut sequence, an overlong form.
        {"\x8f"
         "A",
         "\"\\ufffdA\""},
        {"x\xc3", "\"x\\ufffd\""},
        {"\xc0\xaf", "\"\\ufffd\\ufffd\""},
        {"\xe2\x95", "\"\\ufffd\\ufffd\""},
        // A surrogate and a value past U+10FFFF, which no UTF-8 reader takes.
        {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},
        {"\xf4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},
    };
    for (const auto& [text, json] : cases) EXPECT_EQ(JsonString(text), json) << text;
}

TEST(BatchResult, EachErrorEndsTheRunWithItsStatus) {
    const std::pair<std::uint16_t, int> cases[] = {
        {25, 3}, {1, 4},  {2, 5},  {3, 6},  {4, 6},  {5, 6},  {6, 6},  {8, 6},  {100, 6}, {14, 7},
        {15, 7}, {16, 7}, {17, 7}, {18, 7}, {19, 7}, {20, 7}, {21, 7}, {22, 7}, {99, 7},
    };
    for (const auto& [number, status] : cases) EXPECT_EQ(StatusOfError(number), status) << number;
}

TEST(BatchResult, TheFirstErrorDecidesThenTheCompareThenDone) {
    BatchRun run;
    EXPECT_EQ(BatchStatus(BatchOperation::Read, run), 6) << "ended without saying so";
    run.Outcome = "compare: Customer Data differs";
    EXPECT_EQ(BatchStatus(BatchOperation::Compare, run), 1);
    run.Outcome = "compare: match";
    EXPECT_EQ(BatchStatus(BatchOperation::Compare, run), 0);
    run.Errors.push_back({18, "X.SAV"});
    run.Errors.push_back({1, {}});
    EXPECT_EQ(BatchStatus(BatchOperation::Compare, run), 7);
}

TEST(BatchResult, TheObjectNamesTheRunAndTheFirstErrorInUtf8) {
    BatchRun run;
    // Code page 437: Å is 0x8F; the cause's parts joined as on the screen.
    run.Errors.push_back({4, "frame 1: \x8F\"", {"check the cable"}});
    run.Differences.push_back({"Country data 2", "Operator name", "\x8FLAND", "CITYNET"});
    BatchFacts facts{BatchOperation::Compare, 2, "/dev/pts/7", "A.SAV", 6, 1.5, {}};
    EXPECT_EQ(
        BatchJson(facts, run),
        "{\"operation\":\"compare\",\"port\":\"COM2\",\"device\":\"/dev/pts/7\","
        "\"file\":\"A.SAV\",\"result\":\"failed\",\"status\":6,"
        "\"message\":\"Receive error.\",\"cause\":\"frame 1: \xc3\x85\\\"; check the cable\","
        "\"seconds\":1.500,\"differences\":[{\"page\":\"Country data 2\","
        "\"label\":\"Operator name\",\"file\":\"\xc3\x85LAND\",\"telephone\":\"CITYNET\"}]}\n");
    BatchRun esn;
    esn.EsnDecimal = "13/80/11/94948";
    esn.EsnHex = "8A123BC4";
    EXPECT_EQ(BatchJson({BatchOperation::Esn, 1, "sim", "", 0, 0, {}}, esn),
              "{\"operation\":\"esn\",\"port\":\"COM1\",\"device\":\"sim\",\"result\":\"done\","
              "\"status\":0,\"message\":\"\",\"cause\":\"\",\"seconds\":0.000,"
              "\"esn\":{\"decimal\":\"13/80/11/94948\",\"hex\":\"8A123BC4\"}}\n");
}

}  // namespace
}  // namespace etacs::app
