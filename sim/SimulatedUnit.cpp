/*
 * Runs a simulated unit on a worker thread behind a pseudo-terminal. The thread polls a wake pipe,
 * the terminal's master side and its open/close watch. Received bytes go either to the firmware
 * loader or, line by line, to the CommandInterpreter, and speed lines are streamed on a timer
 * while output is on. The test-facing methods change faults, output and the loader under the
 * mutex, then wake the thread through the pipe or the condition variable. Pauses and held replies
 * wait on that condition variable, so stopping or hanging up cuts them short.
 */
#include "SimulatedUnit.h"

#include "CommandInterpreter.h"
#include "PseudoTerminal.h"
#include "SpeedStream.h"
#include "UnitState.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace qz5::sim {
namespace {

using Clock = std::chrono::steady_clock;

// A unit switched off and on into its loader takes this long to start it; what arrives meanwhile
// is lost, as on a unit that is off.
constexpr std::chrono::milliseconds loaderStart{200};

// The unit writes its long reports a few lines at a time, with a short gap between the pieces.
constexpr std::size_t reportPieceLines = 12;
// Like every pause, this gap ends early on stop or hang-up, and the rest of the report is then not
// written.
constexpr std::chrono::milliseconds reportPieceGap{10};

// What a unit at another rate looks like on the line: bytes that are no protocol text.
std::string garbled(std::string_view bytes)
{
    // Each output byte has its top bit set, so none reads as protocol text, and the length matches
    // the input.
    std::string noise(bytes.size(), '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        noise[i] = static_cast<char>(0x80 | ((static_cast<unsigned char>(bytes[i]) * 37 + i * 11) & 0x7f));
    return noise;
}

std::string joined(const std::vector<std::string>& lines, std::size_t from, std::size_t to,
                   const std::string& lineEnd)
{
    std::string text;
    // Every line gets lineEnd, the last one included.
    for (std::size_t i = from; i < to; ++i)
        text += lines[i] + lineEnd;
    return text;
}

}  // namespace

struct SimulatedUnit::Impl {
    explicit Impl(UnitOptions options);
    ~Impl();

    // Worker thread only.
    PseudoTerminal terminal;
    // Must stay declared before interpreter, which holds a reference to it and is constructed
    // after it in member order.
    UnitState state;
    CommandInterpreter interpreter{state};
    SpeedStream speeds;
    std::string partialLine;
    int unitRate;
    Clock::time_point nextSpeedLine = Clock::now();

    // Atomic because setOutputOn and outputOn use it from the test thread without the mutex.
    std::atomic<bool> outputOn;

    // A raw tick count, so it fits an atomic; lastWriteEnded() turns it back into a time point.
    std::atomic<std::chrono::steady_clock::rep> lastWriteEnded{0};

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::string received;  // guarded by mutex, as are the fields below
    Faults faults;
    bool stopping = false;
    bool hangUpRequested = false;
    bool hungUp = false;
    // Present only while the unit runs a loader. serveLoader then takes the bytes away from the
    // interpreter.
    std::optional<FirmwareLoader> loader;
    const bool restartsIntoLoader;
    const bool streamsAtStart;
    // Starts at the clock's epoch, so receive never skips bytes until a restart sets it.
    Clock::time_point loaderStartsAt;  // worker thread only
    // Held replies take tickets in order. Ticket n goes out once releasedReplies reaches n, so
    // releases serve the held replies first come, first served.
    int heldReplies = 0;      // held answers reached so far...
    int releasedReplies = 0;  // ...and released by the test

    int wakeRead = -1;
    int wakeWrite = -1;
    std::thread worker;

    void wake() const;
    Faults currentFaults() const;
    void run();
    bool serveHangUp();
    int pollTimeout() const;
    void receive();
    void restartIntoLoader();
    bool serveLoader(std::string_view bytes);
    void answer(std::string_view line);
    void streamSpeedLine();
    void emit(std::string_view bytes, const Faults& faults);
    bool pause(std::chrono::milliseconds length);
    bool holdUntilReleased();
    void write(std::string_view bytes);
};

SimulatedUnit::Impl::Impl(UnitOptions options)
    : state(options.serialNumber, options.lineRate),
      speeds(std::chrono::milliseconds(std::max(1, options.streamIntervalMs)),
             std::chrono::milliseconds(options.vehicleGapMs)),
      unitRate(options.lineRate), outputOn(options.outputOn),
      faults(std::move(options.faults)), restartsIntoLoader(options.restartsIntoLoader),
      streamsAtStart(options.outputOn)
{
    int ends[2];
    // Non-blocking ends, so wake never blocks and run can drain the pipe completely.
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("pipe2 failed");
    wakeRead = ends[0];
    wakeWrite = ends[1];
    worker = std::thread([this] { run(); });
}

SimulatedUnit::Impl::~Impl()
{
    {
        std::lock_guard lock(mutex);
        // Set under the mutex. The notify ends pauses and held waits, and wake ends the poll. The
        // worker is joined before the pipe it reads is closed.
        stopping = true;
    }
    changed.notify_all();
    wake();
    worker.join();
    ::close(wakeRead);
    ::close(wakeWrite);
}

void SimulatedUnit::Impl::wake() const
{
    const char byte = 0;
    // If the pipe is full, the write fails, but poll already sees unread bytes.
    [[maybe_unused]] const auto written = ::write(wakeWrite, &byte, 1);  // a full pipe wakes anyway
}

Faults SimulatedUnit::Impl::currentFaults() const
{
    std::lock_guard lock(mutex);
    return faults;
}

void SimulatedUnit::Impl::run()
{
    // serveHangUp runs on every turn, so a hang-up request is served right after the wake it sends
    // ends the poll.
    while (serveHangUp()) {
        pollfd watched[3] = {{wakeRead, POLLIN, 0}, {terminal.master(), POLLIN, 0}, {terminal.watch(), POLLIN, 0}};
        ::poll(watched, 3, pollTimeout());
        char drained[64];
        // Drained completely so the next poll does not return at once for old wake-ups.
        while (::read(wakeRead, drained, sizeof drained) > 0) {
        }
        if (watched[2].revents != 0)
            terminal.programHasPortOpen();  // drops what a closed port left unread
        if (watched[1].revents != 0)
            receive();
        // Checked on every turn whatever woke the poll, so a due speed line is never missed.
        if (terminal.isOpen() && outputOn && Clock::now() >= nextSpeedLine)
            streamSpeedLine();
    }
}

// Closes the line when asked to; false once the unit is to stop.
bool SimulatedUnit::Impl::serveHangUp()
{
    std::lock_guard lock(mutex);
    // hungUp makes the close happen once and is what hangUp waits for.
    if (hangUpRequested && !hungUp) {
        terminal.close();
        hungUp = true;
        changed.notify_all();
    }
    return !stopping;
}

int SimulatedUnit::Impl::pollTimeout() const
{
    // No speed line is due, so the wait has no timeout and lasts until a descriptor or the wake
    // pipe is ready.
    if (!terminal.isOpen() || !outputOn)
        return -1;
    // Rounded up so poll does not wake a fraction early and spin. A time already past gives 0.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(nextSpeedLine - Clock::now());
    return static_cast<int>(std::max<std::int64_t>(0, wait.count()));
}

void SimulatedUnit::Impl::receive()
{
    char bytes[4096];
    const ssize_t count = ::read(terminal.master(), bytes, sizeof bytes);
    if (count <= 0) {
        // EAGAIN only means nothing is there yet. End of file or any other error ends the line.
        if (count == 0 || errno != EAGAIN)
            terminal.close();  // the line is gone; never poll a dead descriptor
        return;
    }
    {
        std::lock_guard lock(mutex);
        // Recorded before anything else, so tests see every byte, including those lost while a
        // loader is starting.
        received.append(bytes, static_cast<std::size_t>(count));
    }
    changed.notify_all();
    // Only an "A" at the start of a line triggers this, and repeat calls do nothing while a loader
    // exists.
    if (restartsIntoLoader && partialLine.empty() && bytes[0] == 'A')
        restartIntoLoader();
    if (Clock::now() < loaderStartsAt)
        return;  // switched off, or its loader not started yet
    if (serveLoader(std::string_view(bytes, static_cast<std::size_t>(count))))
        return;
    // CR and LF each end a line, so "CR LF" also yields an empty line, which the interpreter
    // ignores.
    for (const char byte : std::string_view(bytes, static_cast<std::size_t>(count))) {
        if (byte != '\r' && byte != '\n') {
            partialLine += byte;
            continue;
        }
        const std::string line = std::move(partialLine);
        partialLine.clear();
        answer(line);
    }
}

// The technician switches the unit off and on for a download: it stops streaming at once and
// starts its loader a moment later.
void SimulatedUnit::Impl::restartIntoLoader()
{
    std::lock_guard lock(mutex);
    // A loader already running, whether from an earlier restart or from startLoader, is kept.
    if (loader)
        return;
    loader.emplace(LoaderScript{});
    outputOn = false;
    partialLine.clear();
    // Bytes received before this time are dropped in receive, as on a unit still starting up.
    loaderStartsAt = Clock::now() + loaderStart;
}

// False when the unit runs its normal firmware, not the loader.
bool SimulatedUnit::Impl::serveLoader(std::string_view bytes)
{
    std::vector<LoaderReply> replies;
    {
        std::lock_guard lock(mutex);
        if (!loader)
            return false;
        replies = loader->Receive(bytes);
        // Only a unit that restarts into its loader leaves it after the end record. A loader set
        // by startLoader stays.
        if (restartsIntoLoader && loader->TookEndRecord()) {
            loader.reset();  // the new firmware starts, and streams as after power-on
            outputOn = streamsAtStart;
            // Streaming resumes only after another loaderStart delay.
            nextSpeedLine = Clock::now() + loaderStart;
        }
    }
    changed.notify_all();  // the loader may hold new records
    for (const LoaderReply& reply : replies) {
        // Each reply waits its delay and, if held, for a release. A stop or hang-up drops it and
        // all replies after it.
        if (!pause(reply.delay) || (reply.held && !holdUntilReleased()))
            break;
        write(reply.bytes);
    }
    return true;
}

void SimulatedUnit::Impl::answer(std::string_view line)
{
    // One fault set is used for the whole answer, except holdsEachPiece, which emit reads afresh
    // for every piece.
    const Faults now = currentFaults();
    const Answer reply = interpreter.handle(line, now);
    if (reply.output)
        outputOn = *reply.output;
    const std::size_t piece = reply.isReport ? reportPieceLines : reply.lines.size();
    for (std::size_t from = 0; from < reply.lines.size(); from += piece) {
        if (from > 0 && !pause(reportPieceGap))
            return;
        emit(joined(reply.lines, from, std::min(from + piece, reply.lines.size()), now.lineEnd), now);
    }
    // A unit rate of 0 means the rate is never checked, and it stays 0 even after a Baud Rate
    // change.
    if (reply.newRate && unitRate > 0)
        unitRate = *reply.newRate;
}

void SimulatedUnit::Impl::streamSpeedLine()
{
    const Faults now = currentFaults();
    emit(speeds.nextLine(state.value("Speed Format")) + now.lineEnd, now);
    // The next due time is counted from the end of this write, not from the previous due time.
    nextSpeedLine = Clock::now() + speeds.pauseAfterLine();
}

void SimulatedUnit::Impl::emit(std::string_view bytes, const Faults& faults)
{
    if (faults.silent || !terminal.isOpen())
        return;
    // The program's rate is compared on every emit, so a port switched to another rate garbles the
    // very next bytes.
    const bool wrongRate = unitRate > 0 && terminal.programRate() != unitRate;
    const std::string text = faults.garbage || wrongRate ? garbled(bytes) : std::string(bytes);
    // A splitEvery of 0 means the whole text goes in one piece.
    const std::size_t piece = faults.splitEvery > 0 ? faults.splitEvery : text.size();
    for (std::size_t from = 0; from < text.size(); from += piece) {
        if (from > 0 && !pause(std::chrono::milliseconds(faults.splitPauseMs)))
            return;
        if (currentFaults().holdsEachPiece && !holdUntilReleased())
            return;
        write(std::string_view(text).substr(from, piece));
    }
}

// False when the unit is to stop or hang up meanwhile.
bool SimulatedUnit::Impl::pause(std::chrono::milliseconds length)
{
    std::unique_lock lock(mutex);
    // wait_for returns true when stop or hang-up is requested, so pause then returns false.
    return !changed.wait_for(lock, length, [this] { return stopping || hangUpRequested; });
}

// False when the unit is to stop or hang up meanwhile.
bool SimulatedUnit::Impl::holdUntilReleased()
{
    std::unique_lock lock(mutex);
    const int ticket = ++heldReplies;
    changed.notify_all();
    changed.wait(lock, [&] { return releasedReplies >= ticket || stopping || hangUpRequested; });
    return releasedReplies >= ticket;
}

// Bytes the line cannot take (nobody reads them, or the program has the port closed) are lost, as
// on a real line.
void SimulatedUnit::Impl::write(std::string_view bytes)
{
    // Checking also handles pending open/close events, including the flush a close causes.
    if (!terminal.programHasPortOpen())
        return;
    while (!bytes.empty()) {
        const ssize_t count = ::write(terminal.master(), bytes.data(), bytes.size());
        // The master is non-blocking, so once its buffer is full the rest of the bytes is dropped.
        if (count <= 0)
            return;
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    // Updated only when every byte was taken.
    lastWriteEnded = std::chrono::steady_clock::now().time_since_epoch().count();
}

std::chrono::steady_clock::time_point SimulatedUnit::lastWriteEnded() const
{
    return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(impl_->lastWriteEnded.load()));
}

SimulatedUnit::SimulatedUnit(UnitOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

SimulatedUnit::~SimulatedUnit() = default;

const std::string& SimulatedUnit::devicePath() const
{
    return impl_->terminal.slavePath();
}

std::string SimulatedUnit::received() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->received;
}

void SimulatedUnit::clearReceived()
{
    std::lock_guard lock(impl_->mutex);
    impl_->received.clear();
}

bool SimulatedUnit::waitForReceived(std::string_view needle, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(impl_->mutex);
    // changed is notified after each receive, so the search reruns on every new byte batch.
    return impl_->changed.wait_for(lock, timeout, [&] {
        return impl_->received.find(needle) != std::string::npos;
    });
}

void SimulatedUnit::setFaults(const Faults& faults)
{
    {
        std::lock_guard lock(impl_->mutex);
        impl_->faults = faults;
    }
    impl_->wake();
}

void SimulatedUnit::setOutputOn(bool on)
{
    impl_->outputOn = on;
    impl_->wake();
}

bool SimulatedUnit::outputOn() const
{
    return impl_->outputOn;
}

void SimulatedUnit::startLoader(LoaderScript script)
{
    {
        std::lock_guard lock(impl_->mutex);
        // Replaces any loader present, with its records.
        impl_->loader.emplace(std::move(script));
    }
    impl_->outputOn = false;
    impl_->wake();
}

void SimulatedUnit::switchOnLoader()
{
    std::lock_guard lock(impl_->mutex);
    if (impl_->loader)
        impl_->loader->SwitchOn();
}

std::vector<std::string> SimulatedUnit::loadedRecords() const
{
    std::lock_guard lock(impl_->mutex);
    // Returns a copy taken under the lock, since the worker keeps adding records.
    return impl_->loader ? impl_->loader->Records() : std::vector<std::string>();
}

bool SimulatedUnit::waitForRecords(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(impl_->mutex);
    return impl_->changed.wait_for(lock, timeout, [&] {
        return impl_->loader && impl_->loader->Records().size() >= count;
    });
}

bool SimulatedUnit::waitForHeldReply(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(impl_->mutex);
    // True while some held reply waits for a release it has not had yet.
    return impl_->changed.wait_for(lock, timeout, [&] { return impl_->heldReplies > impl_->releasedReplies; });
}

void SimulatedUnit::releaseHeldReply()
{
    {
        std::lock_guard lock(impl_->mutex);
        ++impl_->releasedReplies;
    }
    impl_->changed.notify_all();
}

void SimulatedUnit::hangUp()
{
    std::unique_lock lock(impl_->mutex);
    impl_->hangUpRequested = true;
    impl_->changed.notify_all();
    impl_->wake();
    // Returns only after the worker has closed the terminal, or the unit is stopping.
    impl_->changed.wait(lock, [this] { return impl_->hungUp || impl_->stopping; });
}

}  // namespace qz5::sim
