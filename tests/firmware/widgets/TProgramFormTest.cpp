// The programming window against the simulated unit on a pseudo-terminal: loading, the file
// dialog, starting, stopping and replacing downloads, and what the window shows of them.

#include "firmware/widgets/TProgramForm.h"

#include "firmware/widgets/FirmwareFileDialog.h"

#include "../../settings/SettingsProfile.h"
#include "../FirmwareFiles.h"
#include "../PatientLine.h"
#include "QuietUnit.h"
#include "CaseName.h"
#include "FakeClock.h"
#include "SimulatedUnit.h"
#include "link/SerialPort.h"
#include "settings/SettingsStore.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <QTimer>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include <memory>
#include <thread>

namespace qz5::firmware {
namespace {

using namespace std::chrono_literals;

// Six records without line ends: a header, three data records of 16 bytes each, a 4-byte data
// record and an end record.
const std::vector<std::string> kLines = {
    "S00600004844521B", "S1130000285F245F2212226A000424290008237C2A",
    "S11300100002000800082629001853812341001813", "S113002041E900084E42234300182342000824A952",
    "S107003000144ED492", "S9030000FC"};

// Ends every line, the last one included, with CR LF, the ending the loader needs.
std::string FileOf(const std::vector<std::string>& lines)
{
    std::string content;
    for (const std::string& line : lines)
        content += line + "\r\n";
    return content;
}

// Each record in the form the unit logs it, with a CR only, for comparison with loadedRecords().
std::vector<std::string> RecordsOf(const std::vector<std::string>& lines)
{
    std::vector<std::string> records;
    for (const std::string& line : lines)
        records.push_back(line + "\r");
    return records;
}

// Collects "title: text" for each top-level QMessageBox named ErrorBox. Boxes with other names are
// not counted.
QStringList ErrorBoxTexts()
{
    QStringList texts;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(window); box && window->objectName() == "ErrorBox")
            texts.append(box->windowTitle() + ": " + box->text());
    return texts;
}

// Deletes each top-level widget named ErrorBox, whatever its type, so one test's box cannot be
// counted in the next test.
void CloseErrorBoxes()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == "ErrorBox")
            delete window;
}

// Fixture: the programming window against a quiet simulated unit. Erase pauses run on a fake
// clock, and the picker returns whatever a test sets.
class ProgramWindow : public settings::testing::UserProfileTest {
protected:
    void SetUp() override
    {
        UserProfileTest::SetUp();
        // COM1 names the simulated unit's device and COM2 a path with no device behind it; the
        // combo offers both names.
        WriteUserFile("[ports]\nCOM1=" + QByteArray::fromStdString(unit.devicePath()) +
                      "\nCOM2=/dev/qz5-no-such-port\n");
        port.addItems({"COM1", "COM2"});
        goodFile = QString::fromStdString(files.Write("unit.m00", FileOf(kLines)));
    }
    void TearDown() override
    {
        // The form goes first, so any download it owns ends before the boxes and the profile are
        // removed.
        form.reset();
        CloseErrorBoxes();
        UserProfileTest::TearDown();
    }

    void MakeForm(QWidget* mainWindow = nullptr)
    {
        form = std::make_unique<TProgramForm>(mainWindow);
        // The form reads the port name from port and disables connectButton while it is shown.
        form->AttachMainWindow(&port, &connectButton);
        form->SetProgrammingLine({.timeouts = test::PatientTimeouts(), .clock = &pauses});
        // Each picker call records the initial path it gets and returns nextPick. An empty
        // optional counts as a cancelled dialog.
        form->SetFilePicker([this](const QString& initial) {
            pickerCalls.append(initial);
            return nextPick;
        });
    }

    template <typename Widget = QWidget>
    Widget* Control(const char* name) const
    {
        auto* control = form->findChild<Widget*>(QLatin1String(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QString Status() const { return Control<QLabel>("status")->text(); }
    QString Details() const { return Control<QLabel>("fileDetails")->text(); }
    QProgressBar* Bar() const { return Control<QProgressBar>("ProgressBar"); }
    void Click(const char* button) { QTest::mouseClick(Control<QPushButton>(button), Qt::LeftButton); }
    ::testing::AssertionResult WaitForStatus(const QString& text, int ms = 5000)
    {
        // Polls the status label. On timeout the failure message carries the label's last text.
        if (QTest::qWaitFor([&] { return Status() == text; }, ms))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "status \"" << Status().toStdString() << "\"";
    }

    sim::SimulatedUnit unit{testsupport::QuietUnit()};
    qz5::test::FakeClock pauses;  // the erase polls' pauses take no time
    test::FileFolder files;
    QString goodFile;
    QComboBox port;
    QPushButton connectButton;
    // Stays empty unless a test sets it, so every picker call is a cancel by default.
    std::optional<QString> nextPick;
    QStringList pickerCalls;
    std::unique_ptr<TProgramForm> form;
};

TEST_F(ProgramWindow, ShowsItsControlsWithTheirCaptions)
{
    MakeForm();
    EXPECT_EQ(form->windowTitle(), "Programming Status");
    const std::pair<const char*, const char*> captions[] = {
        {"Label1", "S Record File:"}, {"SelectFile", "Select File"}, {"program", "Program"},
        {"abort", "Abort"},           {"Label3", "Retries:"},       {"retries", "0"},
    };
    // Each named control is read as a QLabel or, failing that, as a QPushButton.
    for (const auto& [name, text] : captions) {
        const auto* control = Control(name);
        const auto* label = qobject_cast<const QLabel*>(control);
        const auto* button = qobject_cast<const QPushButton*>(control);
        EXPECT_EQ(label ? label->text() : button->text(), QLatin1String(text)) << name;
    }
    EXPECT_EQ(Control<QLabel>("Label1")->buddy(), Control("filepath"));
    // The accessible name joins the caption and the count.
    EXPECT_EQ(Control("retries")->accessibleName(), "Retries: 0");
    EXPECT_EQ(Control<QLabel>("status")->frameShape(), QFrame::Panel);
    EXPECT_TRUE(Control<QLabel>("status")->alignment() & Qt::AlignLeft);
    EXPECT_EQ(Bar()->minimum(), 0);
    EXPECT_EQ(form->pos(), QPoint(100, 100));
}

TEST_F(ProgramWindow, ProgramIsFirstInTabOrder)
{
    MakeForm();
    form->show();
    // Walks the focus chain from the form to the first widget that takes Tab focus, stopping if it
    // comes back to the form.
    QWidget* first = form->nextInFocusChain();
    while (first != form.get() && !(first->focusPolicy() & Qt::TabFocus))
        first = first->nextInFocusChain();
    EXPECT_EQ(first->objectName(), "program");
}

TEST_F(ProgramWindow, StartsWithTheSavedFileLoaded)
{
    // The path is saved before the form is made, because the form loads the saved file when it is
    // built.
    ASSERT_TRUE(settings::SaveFilePath(goodFile));
    MakeForm();
    EXPECT_EQ(Control<QLineEdit>("filepath")->text(), goodFile);
    EXPECT_EQ(Status(), "File Loaded");
    // The progress bar's maximum is the record count, here 6.
    EXPECT_EQ(Bar()->maximum(), int(kLines.size()));
}

TEST_F(ProgramWindow, StartsEmptyWithoutASavedFile)
{
    MakeForm();
    EXPECT_EQ(Control<QLineEdit>("filepath")->text(), "");
    EXPECT_EQ(Status(), "Loading File");
}

TEST_F(ProgramWindow, StartsWithItsLayoutPathWhenTheStoreCannotBeRead)
{
    ASSERT_TRUE(QFile::remove(UserFile()));
    // A folder at the store's path makes the store unreadable, so the path field keeps the text it
    // had in the layout.
    ASSERT_TRUE(QDir().mkpath(UserFile()));  // a folder where the file should be
    MakeForm();
    EXPECT_EQ(Control<QLineEdit>("filepath")->text(), "filepath");
    EXPECT_EQ(Status(), "File Not Found OR File Not Formatted Correctly");
}

TEST_F(ProgramWindow, ASavedFileThatEndsInsideARecordIsReportedAndTheProgramGoesOn)
{
    std::string truncated = FileOf(kLines);
    // Cutting the last four characters ("FC\r\n") leaves "S9030000": the end record loses its
    // checksum and line end.
    truncated.resize(truncated.size() - 4);
    ASSERT_TRUE(settings::SaveFilePath(QString::fromStdString(files.Write("cut.m00", truncated))));
    QWidget mainWindow;
    MakeForm(&mainWindow);
    EXPECT_EQ(Status(), "File Not Found OR File Not Formatted Correctly");
    // The error box appears only once the main window is up, and it has the main window as its
    // parent.
    mainWindow.show();  // the box comes once the main window is up, over it
    ASSERT_TRUE(QTest::qWaitFor([] { return !ErrorBoxTexts().isEmpty(); }, 5000));
    EXPECT_EQ(ErrorBoxTexts(), QStringList{"ERROR: Read Error (#100)"});
    // Takes the last top-level widget named ErrorBox as the box to check.
    QWidget* box = QApplication::topLevelWidgets().last();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == "ErrorBox")
            box = window;
    EXPECT_EQ(box->parentWidget(), &mainWindow);
    EXPECT_TRUE(Details().contains("ends inside a record")) << Details().toStdString();

    // Each press reads the file again; the box that is open stays the only one.
    form->show();
    // Two presses read the file twice and fail twice. No second box opens and nothing is sent.
    Click("program");
    Click("program");
    QTest::qWait(100);
    EXPECT_EQ(ErrorBoxTexts(), QStringList{"ERROR: Read Error (#100)"});
    EXPECT_EQ(unit.received(), "");
    // mainWindow is a local that deletes its children when it goes, so the form must be gone
    // first.
    form.reset();  // before the main window that holds it
}

TEST_F(ProgramWindow, DownloadsTheFileAndShowsTheRun)
{
    // The unit answers the third record with "R\r" once. That record is sent twice, and Retries
    // reads 1.
    unit.startLoader({.verdicts = {{3, {"R\r"}}}});
    ASSERT_TRUE(settings::SaveFilePath(goodFile));
    MakeForm();
    form->show();
    Click("program");
    ASSERT_TRUE(WaitForStatus("Success"));
    auto expected = RecordsOf(kLines);
    // The expected log becomes records 0, 1, 2, 2, 3, 4, 5: seven entries for six records.
    expected.insert(expected.begin() + 2, expected[2]);
    EXPECT_EQ(unit.loadedRecords(), expected);
    // The bar still ends at 6, because the record sent again counts once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Bar()->value() == int(kLines.size()); }, 5000));
    EXPECT_EQ(Control<QLabel>("retries")->text(), "1");
    // Read out as the window shows it, caption and count.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Control("retries"))->text(QAccessible::Name), "Retries: 1");
}

TEST_F(ProgramWindow, ShowsThePaceWhileDownloadingAndTheTotalTimeWhenDone)
{
    // The reply to the 12th of 30 records is held, which keeps the download running long enough to
    // read the pace label midway.
    unit.startLoader({.verdicts = {{12, {"y\r", 0ms, true}}}});
    std::vector<std::string> lines;
    for (int i = 0; i < 30; ++i)
        lines.push_back(kLines[1]);
    ASSERT_TRUE(settings::SaveFilePath(QString::fromStdString(files.Write("long.m00", FileOf(lines)))));
    MakeForm();
    Click("program");
    ASSERT_TRUE(unit.waitForHeldReply(10s));
    // While downloading, the pace reads like "12 records/s, 0:02 left".
    const QRegularExpression pace(R"(^\d+ records/s, \d+:\d\d left$)");
    EXPECT_TRUE(QTest::qWaitFor([&] { return pace.match(Control<QLabel>("pace")->text()).hasMatch(); }, 5000))
        << Control<QLabel>("pace")->text().toStdString();
    unit.releaseHeldReply();

    ASSERT_TRUE(WaitForStatus("Success"));
    // Once the download succeeds, the time left gives way to the total time.
    const QRegularExpression total(R"(^Done in \d+:\d\d$)");
    EXPECT_TRUE(QTest::qWaitFor([&] { return total.match(Control<QLabel>("pace")->text()).hasMatch(); }, 5000))
        << "the time left stays after the download: " << Control<QLabel>("pace")->text().toStdString();
}

TEST_F(ProgramWindow, ProgramReadsTheFileAgainBeforeEachDownload)
{
    unit.startLoader({});
    ASSERT_TRUE(settings::SaveFilePath(goodFile));
    MakeForm();
    // Leaves out the header and end records, giving four records, and writes them over the file
    // after the form has loaded it.
    const std::vector<std::string> changed(kLines.begin() + 1, kLines.end() - 1);
    files.Write("unit.m00", FileOf(changed));
    Click("program");
    ASSERT_TRUE(WaitForStatus("Success"));
    EXPECT_EQ(unit.loadedRecords(), RecordsOf(changed));
    // The bar follows the records read just now: 4, not 6.
    EXPECT_EQ(Bar()->maximum(), int(changed.size()));
}

TEST_F(ProgramWindow, AFileThatVanishedBeforeProgramStartsNothing)
{
    unit.startLoader({});
    ASSERT_TRUE(settings::SaveFilePath(goodFile));
    MakeForm();
    // The file disappears after the load. Program reads it again, fails, opens no box and sends
    // nothing.
    ASSERT_TRUE(QFile::remove(goodFile));
    Click("program");
    EXPECT_EQ(Status(), "File Not Found OR File Not Formatted Correctly");
    QTest::qWait(100);
    EXPECT_EQ(unit.received(), "");
    EXPECT_TRUE(ErrorBoxTexts().isEmpty());
}

TEST_F(ProgramWindow, ProgramWithoutAPathAsksForAFile)
{
    unit.startLoader({});
    MakeForm();
    // The field is empty, so the picker is asked with an empty path, and the empty nextPick
    // cancels it.
    Click("program");  // cancelled, nothing loaded before
    EXPECT_EQ(pickerCalls, QStringList{""});
    QTest::qWait(100);
    EXPECT_EQ(unit.received(), "");

    nextPick = goodFile;
    Click("program");
    ASSERT_TRUE(WaitForStatus("Success"));
    EXPECT_EQ(Control<QLineEdit>("filepath")->text(), goodFile);
    // The picked path is saved, as well as shown in the field.
    EXPECT_EQ(settings::RestoreFilePath(), goodFile);
    EXPECT_EQ(unit.loadedRecords(), RecordsOf(kLines));
}

TEST_F(ProgramWindow, ACancelledDialogKeepsTheRecordsOfTheLastLoad)
{
    unit.startLoader({});
    ASSERT_TRUE(settings::SaveFilePath(goodFile));
    MakeForm();
    // Cancelling empties the field but keeps the saved path and the records already loaded.
    Click("SelectFile");  // cancelled: the path empties, the records stay
    EXPECT_EQ(Control<QLineEdit>("filepath")->text(), "");
    EXPECT_EQ(settings::RestoreFilePath(), goodFile);
    ASSERT_TRUE(QFile::remove(goodFile));

    // With the field empty, the picker is asked again and cancelled. The download then uses the
    // records of the last load, even though the file is gone.
    Click("program");  // cancelled again: no file is read
    ASSERT_TRUE(WaitForStatus("Success"));
    EXPECT_EQ(unit.loadedRecords(), RecordsOf(kLines));
}

TEST_F(ProgramWindow, TheDialogStartsAtTheFirst255CharactersOfThePath)
{
    MakeForm();
    // A 301-character path. The picker gets only its first 255 characters.
    const QString longPath = "/" + QString(300, 'p');
    Control<QLineEdit>("filepath")->setText(longPath);
    Click("SelectFile");
    EXPECT_EQ(pickerCalls, QStringList{longPath.left(255)});
}

TEST_F(ProgramWindow, APathTooLongToStoreIsReportedAndStillLoaded)
{
    std::filesystem::path folder = files.path();
    for (int i = 0; i < 3; ++i)
        folder /= std::string(90, char('a' + i));
    std::filesystem::create_directories(folder);
    const std::string longPath = (folder / "unit.m00").string();
    ASSERT_GT(longPath.size(), 259u);
    std::ofstream(longPath, std::ios::binary) << FileOf(kLines);
    MakeForm();
    nextPick = QString::fromStdString(longPath);
    Click("SelectFile");
    // The store refuses the path and a box reports it. The saved path stays empty, yet the file is
    // still loaded.
    EXPECT_EQ(ErrorBoxTexts(), QStringList{"CS_ERROR: Altered Values Not Set"});
    EXPECT_EQ(settings::RestoreFilePath(), "");
    EXPECT_EQ(Status(), "File Loaded");
    EXPECT_EQ(Bar()->maximum(), int(kLines.size()));
}

// What the window says of a file once it is loaded, and why one is not.
struct FileCase {
    // The case's name in test names and in output.
    const char* name;
    std::string content;
    QString status;
    QString details;
};

// Prints only the case's name, so gtest output shows the name rather than the file's bytes.
void PrintTo(const FileCase& testCase, std::ostream* out) { *out << testCase.name; }

class FilesShown : public ProgramWindow, public ::testing::WithParamInterface<FileCase> {};

TEST_P(FilesShown, WithTheirDetailsOrWhyTheyAreNotLoaded)
{
    MakeForm();
    nextPick = QString::fromStdString(files.Write("picked.m00", GetParam().content));
    Click("SelectFile");
    EXPECT_EQ(Status(), GetParam().status);
    EXPECT_EQ(Details(), GetParam().details);
}

std::string LineFeedFile()
{
    std::string content;
    for (const std::string& line : kLines)
        content += line + "\n";
    return content;
}

// For "Loaded": 16 + 16 + 16 + 4 = 52 data bytes. The last record starts at 0030, so the data ends
// at 0033.
INSTANTIATE_TEST_SUITE_P(
    Files, FilesShown,
    ::testing::Values(
        FileCase{"Loaded", FileOf(kLines), "File Loaded", "6 records, 52 bytes of data at 0000-0033, header \"HDR\""},
        FileCase{"LineFeedEnds", LineFeedFile(), "File Not Found OR File Not Formatted Correctly",
                 "Line ends are LF; the loader needs CR LF (srec_cat ... -line-termination=crlf)."},
        FileCase{"Empty", "", "File Not Found OR File Not Formatted Correctly", "The file holds no S-record."}),
    testsupport::CaseName());

// A saved path can never stop the program from starting: a pipe is not waited on, a file larger
// than any firmware is not read into memory.
TEST_F(ProgramWindow, StartsWhateverTheSavedPathNames)
{
    // Opening a FIFO for reading would block until a writer appears.
    const std::string pipe = (files.path() / "pipe.m00").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string huge = files.Write("huge.m00", FileOf(kLines));
    // Extends the file to 40 GiB (40 << 30 bytes) without writing its contents.
    ASSERT_EQ(::truncate(huge.c_str(), 40LL << 30), 0);
    for (const std::string& path : {pipe, huge}) {
        ASSERT_TRUE(settings::SaveFilePath(QString::fromStdString(path)));
        // Each path gets a new form, which reads the path as it starts; the old form is replaced.
        MakeForm();
        EXPECT_EQ(Status(), "File Not Found OR File Not Formatted Correctly") << path;
        EXPECT_FALSE(Details().isEmpty()) << path;
    }
}

TEST_F(ProgramWindow, AFileWithFewerRecordsStartsTheBarEmpty)
{
    unit.startLoader({});
    ASSERT_TRUE(settings::SaveFilePath(goodFile));
    MakeForm();
    Click("program");
    ASSERT_TRUE(WaitForStatus("Success"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Bar()->value() == int(kLines.size()); }, 5000));
    // A one-record file picked after a six-record run resets the bar to 0 of 1.
    nextPick = QString::fromStdString(files.Write("one.m00", FileOf({kLines[0]})));
    Click("SelectFile");
    EXPECT_EQ(Bar()->maximum(), 1);
    EXPECT_EQ(Bar()->value(), 0);
}

TEST_F(ProgramWindow, IsAnnouncedAsAWindowAndEscClosesIt)
{
    MakeForm();
    form->show();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form.get())->role(), QAccessible::Window);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Control("retries"))->text(QAccessible::Name), "Retries: 0");
    // Escape pressed on a child control closes the whole window.
    QTest::keyClick(Control("program"), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

// Presses a button through its accessible press action, as a screen reader does.
void PressByAccessibility(QWidget* button)
{
    QAccessible::queryAccessibleInterface(button)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
}

// A stop waits for the download's end while the window keeps running. Presses that come meanwhile
// by a screen reader or a queued call are refused: no handler runs inside another, and the stop
// ends as the first press asked.
TEST_F(ProgramWindow, PressesDuringAStopAreRefusedByEveryPath)
{
    // Garbage answers keep the handshake going until the stop; the answer to the download request
    // that follows it is held, so the stop lasts until the test lets it end.
    unit.startLoader({.wakeAnswer = {"?"}, .requestAnswer = {"DATA", 0ms, true}});
    ASSERT_TRUE(settings::SaveFilePath(goodFile));
    MakeForm();
    ProgrammingLine line{.timeouts = test::PatientTimeouts()};
    // Slows the wait for the request's answer, so the stop lasts long enough for the presses
    // below.
    line.timeouts.readTotalPerByte = 100;  // the request's answer is waited for 7.9 s
    form->SetProgrammingLine(line);
    form->show();
    Click("program");
    // "AA" shows the handshake is underway, so there is a download to stop.
    ASSERT_TRUE(unit.waitForReceived("AA", 20s));

    bool pressedDuringTheStop = false;
    QTimer presser;
    // The timer fires every 5 ms and acts once, after the stop is waiting on the held answer. It
    // checks that all three buttons are disabled and presses each by accessibility and by a queued
    // call.
    QObject::connect(&presser, &QTimer::timeout, [&] {
        if (pressedDuringTheStop || !unit.waitForHeldReply(0ms))
            return;
        pressedDuringTheStop = true;
        for (const char* name : {"abort", "program", "SelectFile"}) {
            EXPECT_FALSE(Control(name)->isEnabled()) << name;
            PressByAccessibility(Control(name));
        }
        for (void (TProgramForm::*press)() : {&TProgramForm::abortClick, &TProgramForm::programClick,
                                              &TProgramForm::SelectFileClick})
            QMetaObject::invokeMethod(form.get(), press, Qt::QueuedConnection);
        QMetaObject::invokeMethod(form.get(), [&] { unit.releaseHeldReply(); }, Qt::QueuedConnection);
    });
    presser.start(5);
    // The abort is itself pressed by accessibility while the timer runs.
    PressByAccessibility(Control("abort"));
    ASSERT_TRUE(WaitForStatus("Aborted", 30000));
    presser.stop();
    EXPECT_TRUE(pressedDuringTheStop);
    // No picker call means the SelectFile presses were refused.
    EXPECT_TRUE(pickerCalls.isEmpty());
    // The log still ends with the request, so the refused Program presses started no download.
    EXPECT_TRUE(unit.received().ends_with("Download Request\r")) << "a new download started";
    for (const char* name : {"abort", "program", "SelectFile"})
        EXPECT_TRUE(Control(name)->isEnabled()) << name;
    // A marker text shows whether the next press changes the status.
    Control<QLabel>("status")->setText("unchanged");
    Click("abort");  // no download is left to stop
    EXPECT_EQ(Status(), "unchanged");
}

TEST(FirmwareFileDialog, OffersSRecordFilesFirstThenAllFiles)
{
    QFileDialog dialog;
    SetUpFirmwareFileDialog(dialog, "/tmp/unit.m00");
    EXPECT_EQ(dialog.nameFilters(), (QStringList{"S Records (*.m00)", "All Files (*)"}));
    EXPECT_EQ(dialog.selectedNameFilter(), "S Records (*.m00)");
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog.selectedFiles(), QStringList{"/tmp/unit.m00"});
}

TEST_F(ProgramWindow, AbortStopsTheDownloadAndHasTheLastWord)
{
    // The unit stays switched off, so the window waits at the handshake until aborted.
    unit.startLoader({.switchedOn = false});
    ASSERT_TRUE(settings::SaveFilePath(goodFile));
    MakeForm();
    Click("program");
    ASSERT_TRUE(WaitForStatus("Handshaking (turn on unit now)"));
    ASSERT_TRUE(unit.waitForReceived("AA", 20s));
    Click("abort");
    // Checked right after the click, so Abort ends the download before it returns.
    EXPECT_EQ(Status(), "Aborted");
    EXPECT_TRUE(unit.received().ends_with("Download Request\r"));
    // 200 ms later no late report from the stopped download has replaced "Aborted".
    QTest::qWait(200);
    EXPECT_EQ(Status(), "Aborted");

    Control<QLabel>("status")->setText("unchanged");
    Click("abort");  // no download any more
    EXPECT_EQ(Status(), "unchanged");
}

TEST_F(ProgramWindow, AbortAfterTheEndOfADownloadStillSaysAborted)
{
    unit.startLoader({});
    ASSERT_TRUE(settings::SaveFilePath(goodFile));
    MakeForm();
    Click("program");
    ASSERT_TRUE(WaitForStatus("Success"));
    Click("abort");
    EXPECT_EQ(Status(), "Aborted");
}

TEST_F(ProgramWindow, ProgramDuringADownloadStartsOverFromTheFirstRecord)
{
    // The reply to the third record is held while Program is pressed again.
    unit.startLoader({.verdicts = {{3, {"y\r", 0ms, true}}}});
    ASSERT_TRUE(settings::SaveFilePath(goodFile));
    MakeForm();
    Click("program");
    ASSERT_TRUE(unit.waitForHeldReply(10s));
    Click("program");
    unit.releaseHeldReply();  // the verdict comes too late for the stopped download
    ASSERT_TRUE(WaitForStatus("Success"));
    auto expected = RecordsOf(kLines);
    // The expected log is records 0, 1, 2 from the stopped run, then all six again.
    expected.insert(expected.begin(), expected.begin(), expected.begin() + 3);
    EXPECT_EQ(unit.loadedRecords(), expected);
}

TEST_F(ProgramWindow, PickingAFileDuringADownloadStopsTheDownloadFirst)
{
    // The reply to the second record is held when a new file is picked.
    unit.startLoader({.verdicts = {{2, {"y\r", 0ms, true}}}});
    ASSERT_TRUE(settings::SaveFilePath(goodFile));
    MakeForm();
    Click("program");
    ASSERT_TRUE(unit.waitForHeldReply(10s));
    nextPick = QString::fromStdString(files.Write("other.m00", FileOf({kLines[0]})));
    Click("SelectFile");
    unit.releaseHeldReply();
    // The pick stops the download and loads the one-record file. The late reply changes neither
    // the status nor the log.
    EXPECT_EQ(Status(), "File Loaded");
    EXPECT_EQ(Bar()->maximum(), 1);
    QTest::qWait(100);
    EXPECT_EQ(unit.loadedRecords().size(), 2u);
    EXPECT_EQ(Status(), "File Loaded");
}

TEST_F(ProgramWindow, ConnectIsDisabledWhileShownAndHidingStopsTheDownload)
{
    unit.startLoader({.verdicts = {{2, {"y\r", 0ms, true}}}});
    ASSERT_TRUE(settings::SaveFilePath(goodFile));
    MakeForm();
    // Showing the window disables Connect before any download.
    form->Program1Click();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(connectButton.isEnabled());
    Click("program");
    ASSERT_TRUE(unit.waitForHeldReply(10s));
    // Hiding stops the running download. Its last report stays in the status after the hide, and
    // Connect is enabled again.
    form->close();
    unit.releaseHeldReply();
    EXPECT_EQ(Status(), "Programming Thread Terminated");  // its last report, shown before the hide ends
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(connectButton.isEnabled());
    QTest::qWait(100);
    EXPECT_EQ(unit.loadedRecords().size(), 2u);
}

TEST_F(ProgramWindow, APortThatIsMissingOrInUseFailsToOpen)
{
    ASSERT_TRUE(settings::SaveFilePath(goodFile));
    MakeForm();
    // COM2's device is missing, so the error box names its path.
    port.setCurrentText("COM2");
    Click("program");
    EXPECT_TRUE(WaitForStatus("Failed to open Comm Port"));
    // Why, beside the status: the device behind the name is missing.
    ASSERT_TRUE(QTest::qWaitFor([] { return !ErrorBoxTexts().isEmpty(); }, 2000));
    EXPECT_TRUE(ErrorBoxTexts().join('\n').contains("/dev/qz5-no-such-port")) << ErrorBoxTexts().join('\n').toStdString();
    CloseErrorBoxes();

    port.setCurrentText("COM1");
    // The test holds the unit's port open, so the form's open fails as "in use".
    const auto inUse = link::SerialPort::Open(unit.devicePath(), 9600, {});
    ASSERT_NE(inUse, nullptr);
    // Clearing the status means the wait below sees a report from this press, not the last one.
    Control<QLabel>("status")->clear();
    Click("program");
    EXPECT_TRUE(WaitForStatus("Failed to open Comm Port"));
    ASSERT_TRUE(QTest::qWaitFor([] { return !ErrorBoxTexts().isEmpty(); }, 2000));
    EXPECT_TRUE(ErrorBoxTexts().join('\n').contains("in use")) << ErrorBoxTexts().join('\n').toStdString();
    EXPECT_EQ(unit.received(), "");
}

}  // namespace
}  // namespace qz5::firmware
