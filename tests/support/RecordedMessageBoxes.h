#pragma once

// The game's message boxes, recorded for the length of a scope: the recorder stands where the dialog
// would, keeps every box shown (text, caption, buttons and icon) and answers each as a headless run
// does, with its default button.

#include <mutex>
#include <string>
#include <vector>

#include "engine/foundation/MessageBox.h"
#include "tests/support/ScopedHooks.h"

namespace testsupport {

struct ShownMessageBox
{
    std::string text;
    std::string caption;
    unsigned type;
};

class TRecordedMessageBoxes final : public ScopedRegistration<GFX::IMessageBoxPresenter>
{
public:
    int Present(const std::string& text, const std::string& caption, unsigned type) override
    {
        {
            const std::lock_guard<std::mutex> guard(m_lock);
            m_shown.push_back({text, caption, type});
        }
        return GFX::AnswerUnseenBox(text, caption, type);
    }

    // Every box shown since the recorder began or was last cleared, newest last.
    const std::vector<ShownMessageBox>& Shown() const { return m_shown; }
    void Clear()
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_shown.clear();
    }

private:
    std::mutex m_lock;
    std::vector<ShownMessageBox> m_shown;
};

} // namespace testsupport
