#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qz5::sim {

// One answer of the loader, written after a delay (an erase, a slow unit). Empty bytes: silence.
// A held answer waits, after its delay, until the test releases it (SimulatedUnit::releaseHeldReply),
// so a test can act while the program waits for it however busy the machine is.
struct LoaderReply {
    std::string bytes;
    std::chrono::milliseconds delay{0};
    bool held = false;
};

// How the unit's firmware loader behaves, for tests.
struct LoaderScript {
    bool switchedOn = true;                    // answers "A"; a unit still off answers nothing
    LoaderReply wakeAnswer{"OK"};              // the answer to each "A" once switched on
    LoaderReply requestAnswer{"DATA"};         // the answer to "Download Request\r"
    LoaderReply verdict{"y\r"};                // the answer to a record...
    std::map<std::size_t, LoaderReply> verdicts{};  // ...unless its reception (1-based, resent
                                                  // records counted again) has one of its own
};

// The unit's firmware loader: answers "A", takes "Download Request" and CR, then takes one record
// per CR and answers each with a verdict. Keeps every record it received, CR included.
class FirmwareLoader {
public:
    explicit FirmwareLoader(LoaderScript script) : script_(std::move(script)) {}

    // The answers to the bytes received, in order.
    std::vector<LoaderReply> Receive(std::string_view bytes);

    void SwitchOn() { script_.switchedOn = true; }
    const std::vector<std::string>& Records() const { return records_; }
    // The last record taken ends the file (S7, S8 or S9).
    bool TookEndRecord() const;

private:
    enum class Phase { Asleep, Awake, TakingRecords };

    void ReceiveByte(char byte, std::vector<LoaderReply>& replies);
    void EndLine(std::vector<LoaderReply>& replies);

    LoaderScript script_;
    Phase phase_ = Phase::Asleep;
    std::string line_;
    std::vector<std::string> records_;
};

}  // namespace qz5::sim
