#pragma once

#include <string>

namespace qz5::sim {

// The master side of a pseudo-terminal, plus one descriptor of the slave side that is held for the
// whole life of the terminal so the master never sees a hang-up while the program has the port closed.
class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();

    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& slavePath() const { return slavePath_; }
    int master() const { return master_; }
    bool isOpen() const { return master_ >= 0; }

    // The rate the program set on the line, in bits per second.
    int programRate() const;

    // Whether the program has the slave side open. Once it has closed it, what it left unread is
    // dropped, as a real port does on close. watch() becomes readable when this may have changed.
    bool programHasPortOpen();
    int watch() const { return openWatch_; }

    // Closes both sides held here: the program's open port then sees a hang-up.
    void close();

private:
    int master_ = -1;
    int slave_ = -1;
    int openWatch_ = -1;   // inotify: the program's opens and closes of the slave side
    int programOpens_ = 0;
    std::string slavePath_;
};

}  // namespace qz5::sim
