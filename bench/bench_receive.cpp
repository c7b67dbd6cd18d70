// The receive path at full speed: qz5sim, in a process of its own, streams speed lines without pause;
// the window quick-connects to it and shows them. Prints this process's CPU time per second of stream,
// the lines shown per second and whether every line the unit wrote arrived, in order.

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "StreamOrder.h"
#include "WindowBench.h"
#include "app/Subsystems.h"
#include "app/TForm1.h"
#include "link/widgets/LinkController.h"

namespace {

using namespace qz5;

constexpr const char* kBaud = "115200";
constexpr int kWarmUpMs = 1000;  // the backlog of the line is read before recording starts
constexpr int kPhaseMs = 5000;
constexpr double kGoalPercent = 5;
constexpr double kLineBitsPerByte = 10;  // 8N1

// The lines added to the Output pane, taken from its document as they come. An addition at the end
// starts with a block separator and holds one or more lines; trimming the pane only removes text.
class LineRecorder {
public:
    explicit LineRecorder(QPlainTextEdit& pane) : document_(*pane.document()) {}

    void Start()
    {
        connection_ = QObject::connect(&document_, &QTextDocument::contentsChange,
                                       [this](int position, int, int added) { Record(position, added); });
    }
    void Stop() { QObject::disconnect(connection_); }
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    void Record(int position, int added)
    {
        if (added <= 0)
            return;
        QTextCursor cursor(&document_);
        cursor.setPosition(position);
        cursor.setPosition(std::min(position + added, document_.characterCount() - 1), QTextCursor::KeepAnchor);
        QStringList pieces = cursor.selectedText().split(QChar::ParagraphSeparator);
        if (position > 0)
            pieces.removeFirst();  // the end of the line before the first separator
        for (const QString& line : pieces)
            lines_.push_back(line.toStdString());
    }

    QTextDocument& document_;
    QMetaObject::Connection connection_;
    std::vector<std::string> lines_;
};

void Click(TForm1& window, const char* button)
{
    window.findChild<QPushButton*>(QString::fromLatin1(button))->click();
}

std::size_t BytesOf(const std::vector<std::string>& lines)
{
    std::size_t bytes = 0;
    for (const std::string& line : lines)
        bytes += line.size() + 2;  // the unit ends its lines with CR LF
    return bytes;
}

void ReportOrder(const bench::StreamOrder& order)
{
    if (!order.aligned) {
        std::printf("  order: the recorded lines were not found in the unit's sequence\n");
        return;
    }
    std::printf("  order: %zu lines in order, %zu lost in %zu gaps, %zu unexplained"
                " (%zu lines skipped before the first placed one) -> %s\n",
                order.inOrder, order.lost, order.gaps, order.unexplained, order.skipped,
                order.Intact() ? "every line arrived, in order" : "NOT every line arrived in order");
}

}  // namespace

int main(int argc, char** argv)
{
    bench::WindowProfile profile;
    QApplication application(argc, argv);
    bench::StreamingUnit unit(QZ5SIM_PROGRAM, kBaud, 1);
    if (unit.Device().empty()) {
        std::fprintf(stderr, "bench_receive: %s printed no device\n", QZ5SIM_PROGRAM);
        return 1;
    }
    profile.MapCom1(unit.Device(), kBaud);

    TForm1 window;
    window.show();
    const auto ownedController = app::MakeLinkController(window);
    link::LinkController& controller = *ownedController;
    window.findChild<QCheckBox*>(QStringLiteral("QuickCon"))->setChecked(true);
    Click(window, "Connect");
    if (!bench::WaitForTransaction(controller) || !window.Connected()) {
        std::fprintf(stderr, "bench_receive: unable to connect\n");
        return 1;
    }
    bench::Serve(kWarmUpMs);

    LineRecorder recorder(*window.findChild<QPlainTextEdit*>(QStringLiteral("Output")));
    recorder.Start();
    const bench::Phase recorded = bench::Measure(kPhaseMs);
    recorder.Stop();
    const bench::Phase plain = bench::Measure(kPhaseMs);
    window.hide();  // the same stream with nothing painted: what the painting costs
    const bench::Phase unpainted = bench::Measure(kPhaseMs);
    window.show();
    const std::size_t loggedLines = controller.link().Log().LineCount();
    Click(window, "Connect");
    const bench::StreamOrder order = bench::CheckStreamOrder(recorder.Lines(), unit.LinesWrittenAtMost(), "MPH");
    unit.Stop();

    const double shownPerSecond = double(recorder.Lines().size()) / recorded.wallSeconds;
    const double bytesPerSecond = double(BytesOf(recorder.Lines())) / recorded.wallSeconds;
    const bool keepsUp = order.Intact();
    std::printf("bench_receive: qz5sim (own process, --interval 1 --gap 0) streams into the Output pane after a\n"
                "quick connect at %s baud; goal: keeps up, under 5%% of one core at 115200 baud\n", kBaud);
    std::printf("  shown: %zu lines in %.2f s = %.0f lines/s, %.0f bytes/s (%.0f baud at 8N1;"
                " a 115200 baud line carries 11520 bytes/s)\n",
                recorder.Lines().size(), recorded.wallSeconds, shownPerSecond, bytesPerSecond,
                bytesPerSecond * kLineBitsPerByte);
    std::printf("  the unit wrote %zu lines from the first to the last line shown (%.0f lines/s)\n", order.unitLines,
                double(order.unitLines) / recorded.wallSeconds);
    ReportOrder(order);
    std::printf("  CPU of this process: %.2f%% of one core while recording the lines, %.2f%% without the"
                " recorder (%.3f s in %.2f s)\n",
                recorded.PercentOfOneCore(), plain.PercentOfOneCore(), plain.cpuSeconds, plain.wallSeconds);
    std::printf("  CPU of this process with the window hidden (nothing painted): %.2f%% of one core\n",
                unpainted.PercentOfOneCore());
    std::printf("  CPU of qz5sim over its life: %.3f s\n", bench::CpuSeconds(RUSAGE_CHILDREN));
    std::printf("  session log on: it kept %zu lines of the session (at most 100000)\n", loggedLines);
    // A window thread that fell behind would be busy all the time; well under one core, it empties
    // its queue, and a receive thread that fell behind would overflow the line and lose lines.
    std::printf("  keeps up: %s (every line from the first to the last shown arrived in order, and the\n"
                "  process used %.1f%% of one core, so no queue of unshown text can grow)\n",
                keepsUp ? "yes" : "NO", recorded.PercentOfOneCore());
    std::printf("  goal: %s (keeps up: %s; CPU %.2f%% %s 5%%)\n",
                keepsUp && plain.PercentOfOneCore() < kGoalPercent ? "met" : "MISSED", keepsUp ? "yes" : "no",
                plain.PercentOfOneCore(), plain.PercentOfOneCore() < kGoalPercent ? "<" : ">=");
    return 0;
}
