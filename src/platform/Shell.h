#pragma once

#include <QString>

// Opens a document or a web address with the user's default program.
class Shell {
public:
    virtual ~Shell() = default;
    virtual bool open(const QString& pathOrUrl) = 0;
};

class DesktopShell final : public Shell {
public:
    bool open(const QString& pathOrUrl) override;
};
