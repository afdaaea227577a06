#pragma once

#include <string>

/// What ending a recording came to: true when the file was written whole
/// and has taken its name. path is the file as the data folder resolved
/// it (empty when no recording was open); reason, on failure, says why in
/// the words of the line printed on standard error (empty when the file
/// was saved).
struct duoSaveResult {
    bool bSaved = false;
    std::string path;
    std::string reason;

    explicit operator bool() const { return bSaved; }
};
