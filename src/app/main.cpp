#include "about/TAboutForm.h"
#include "app/Subsystems.h"
#include "app/TForm1.h"
#include "firmware/widgets/TProgramForm.h"
#include "link/widgets/LinkController.h"
#include "services/widgets/DeviceServices.h"
#include "settings/TPassForm.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);

    // The main window owns the other windows: they stay hidden until asked for, live as long as
    // the program, and do not keep it running once the main window has closed.
    TForm1 mainWindow;
    auto* programWindow = new qz5::firmware::TProgramForm(&mainWindow);
    auto* passwordWindow = new qz5::settings::TPassForm(
        mainWindow.PasswordBox(), [&mainWindow] { mainWindow.ApplyAccessLevel(); }, &mainWindow);
    auto* aboutBox = new qz5::about::TAboutForm(&mainWindow);
    mainWindow.AttachWindows(*passwordWindow, *aboutBox);
    // Declared after the window so that it goes first: the link closes before the window does.
    const auto link = qz5::app::MakeLinkController(mainWindow);
    qz5::app::AttachSpeedPlot(mainWindow, *link);
    const auto services = qz5::app::MakeDeviceServices(mainWindow, *link);
    qz5::app::AttachBackupMenu(mainWindow, *link);
    qz5::app::AttachSessionLogMenu(mainWindow, link->link());
    qz5::app::AttachFindUnitWindow(mainWindow, *link);
    qz5::app::AttachProgramMenu(mainWindow, *programWindow);

    mainWindow.show();
    return application.exec();
}
