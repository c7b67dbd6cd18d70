#include "firmware/widgets/ProgramMenu.h"

#include "app/ControlLookup.h"
#include "app/TForm1.h"
#include "firmware/widgets/TProgramForm.h"
#include "link/widgets/LinkController.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>

namespace qz5::firmware {

void AttachProgramMenu(TForm1& mainWindow, link::LinkController& link, TProgramForm& programWindow)
{
    programWindow.AttachMainWindow(app::FindControl<QComboBox>(mainWindow, "Port"),
                                   app::FindControl<QPushButton>(mainWindow, "Connect"));
    QObject::connect(app::FindControl<QAction>(mainWindow, "Program1"), &QAction::triggered, &programWindow,
                     [&mainWindow, &link, &programWindow] {
                         if (mainWindow.Connected())
                             link.ConnectClick();
                         programWindow.Program1Click();
                     });
}

}  // namespace qz5::firmware
