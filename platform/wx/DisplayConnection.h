#pragma once

namespace platform {
// A connection to the X display that the environment names, held for the object's life: the toolkit
// and the game window both need that display, and holding the connection keeps a bare X server
// (one without other clients) from resetting itself, refusing connections, between this check and
// the toolkit's own connection.
class DisplayConnection
{
public:
    DisplayConnection();
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    bool IsOpen() const { return m_display != nullptr; }

private:
    void* m_display;
};
} // namespace platform
