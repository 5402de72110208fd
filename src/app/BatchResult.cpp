#include "app/BatchResult.h"

#include <cstdio>

#include "defs/Utf8.h"
#include "platform/Cp437.h"

namespace etacs::app {

namespace {

std::string Utf8Of(const std::string& cp437) {
    return platform::Cp437TextToUtf8(cp437);
}

// The message alone, and the cause alone as the error line has it in
// brackets.
std::string MessageOf(const ui::ErrorReport& report) {
    return ui::ErrorLine({report.Number, {}, {}});
}

std::string CauseOf(const ui::ErrorReport& report) {
    return ui::ErrorLine({0, report.Cause, report.More});
}

std::string Field(const char* name, const std::string& json_value) {
    return JsonString(name) + ":" + json_value;
}

std::string DifferencesJson(const BatchRun& run) {
    std::string out = "[";
    for (const ui::DifferenceRow& row : run.Differences) {
        if (out.size() > 1) out += ",";
        out += "{" + Field("page", JsonString(Utf8Of(row.Page))) + "," +
               Field("label", JsonString(Utf8Of(row.Field))) + "," +
               Field("file", JsonString(Utf8Of(row.OnScreen))) + "," +
               Field("telephone", JsonString(Utf8Of(row.InTelephone))) + "}";
    }
    return out + "]";
}

}  // namespace

int StatusOfError(std::uint16_t number) {
    if (number == ui::error::kPortNotOpened) return batch_status::kPort;
    if (number == ui::error::kNoResponse) return batch_status::kNoAnswer;
    if (number == ui::error::kOtherTelephone) return batch_status::kOtherTelephone;
    if ((number >= 13 && number <= 24) || number == 30 || number == 31 || number == 99)
        return batch_status::kFile;
    return batch_status::kLinkFailed;
}

int BatchStatus(BatchOperation op, const BatchRun& run) {
    if (!run.Errors.empty()) return StatusOfError(run.Errors.front().Number);
    // Every operation that ends well says so; one that said nothing did
    // not get there.
    if (run.Outcome.empty()) return batch_status::kLinkFailed;
    if (op == BatchOperation::Compare && run.Outcome != "compare: match")
        return batch_status::kDiffers;
    return batch_status::kDone;
}

const char* BatchResultWord(int status) {
    if (status == batch_status::kDone) return "done";
    if (status == batch_status::kDiffers) return "differs";
    return "failed";
}

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            // A broken sequence gives one replacement a byte, so that what
            // follows it is read afresh.
            std::size_t next = i;
            if (defs::NextCodePoint(text, next) == defs::kBrokenUtf8) {
                out += "\\ufffd";
                ++i;
            } else {
                out += text.substr(i, next - i);
                i = next;
            }
            continue;
        }
        ++i;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string BatchJson(const BatchFacts& facts, const BatchRun& run) {
    const ui::ErrorReport first = run.Errors.empty() ? ui::ErrorReport{} : run.Errors.front();
    const std::string message = facts.Failure.empty() ? Utf8Of(MessageOf(first)) : facts.Failure;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", facts.Seconds);
    std::string out = "{" + Field("operation", JsonString(BatchOptionName(facts.Operation) + 2));
    out += "," + Field("port", JsonString("COM" + std::to_string(facts.Com)));
    out += "," + Field("device", JsonString(facts.Device));
    if (!facts.File.empty()) out += "," + Field("file", JsonString(facts.File));
    out += "," + Field("result", JsonString(BatchResultWord(facts.Status)));
    out += "," + Field("status", std::to_string(facts.Status));
    out += "," + Field("message", JsonString(message));
    out += "," + Field("cause", JsonString(Utf8Of(CauseOf(first))));
    out += "," + Field("seconds", seconds);
    if (facts.Operation == BatchOperation::Esn && facts.Status == batch_status::kDone)
        out += "," + Field("esn", "{" + Field("decimal", JsonString(run.EsnDecimal)) + "," +
                                      Field("hex", JsonString(run.EsnHex)) + "}");
    if (facts.Operation == BatchOperation::Compare)
        out += "," + Field("differences", DifferencesJson(run));
    return out + "}\n";
}

}  // namespace etacs::app
