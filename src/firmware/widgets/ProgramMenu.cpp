#include "firmware/widgets/ProgramMenu.h"

#include "app/TForm1.h"
#include "../../app/ui_TForm1.h"
#include "firmware/widgets/TProgramForm.h"
#include "link/widgets/LinkController.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>

namespace qz5::firmware {

void AttachProgramMenu(TForm1& mainWindow, link::LinkController& link, TProgramForm& programWindow)
{
    const Ui::TForm1& controls = mainWindow.Controls();
    programWindow.AttachMainWindow(controls.Port, controls.Connect);
    QObject::connect(controls.Program1, &QAction::triggered, &programWindow,
                     [&mainWindow, &link, &programWindow] {
                         if (mainWindow.Connected())
                             link.ConnectClick();
                         programWindow.Program1Click();
                     });
}

}  // namespace qz5::firmware
