#pragma once

class QComboBox;

namespace qz5::config {

// Qt on Linux announces a drop-down list by its current choice, not by a name. A list passed here
// is announced like the other controls: by the label whose buddy it is, as that label reads.
void AnnounceListByItsLabel(QComboBox& list);

}  // namespace qz5::config
