#include "firmware/widgets/ProgramMenu.h"

#include "firmware/widgets/TProgramForm.h"
#include "link/widgets/LinkController.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>

namespace qz5::firmware {

void AttachProgramMenu(const ProgramMenuControls& controls, link::LinkController& link, TProgramForm& programWindow)
{
    programWindow.AttachMainWindow(&controls.port, &controls.connect);
    QObject::connect(&controls.program, &QAction::triggered, &programWindow,
                     [connected = controls.connected, &link, &programWindow] {
                         if (connected())
                             link.ConnectClick();
                         programWindow.Program1Click();
                     });
}

}  // namespace qz5::firmware
