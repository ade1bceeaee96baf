#pragma once

// The engine's foundation hooks answered by a test's function for the length of a scope: each
// registers itself as the TService of its interface and withdraws at the end.

#include <functional>
#include <string>
#include <utility>

#include "engine/foundation/FatalErrorRoad.h"
#include "engine/foundation/MessageBox.h"
#include "engine/foundation/Service.h"
#include "engine/foundation/SystemHelpers.h"
#include "engine/foundation/Translation.h"

namespace testsupport {

// Base: what the registered class derives from, where it is a partial implementation of the interface.
template <class Interface, class Base = Interface> class ScopedRegistration : public Base
{
public:
    ScopedRegistration() { GFX::TService<Interface>::Register(*this); }
    ~ScopedRegistration() override { GFX::TService<Interface>::Withdraw(*this); }
    ScopedRegistration(const ScopedRegistration&) = delete;
    ScopedRegistration& operator=(const ScopedRegistration&) = delete;
};

class ScopedTextTranslator final : public ScopedRegistration<GFX::ITextTranslator>
{
public:
    explicit ScopedTextTranslator(std::function<std::string(const std::string&)> translate)
        : m_translate(std::move(translate))
    {
    }
    std::string Translate(const std::string& source) const override { return m_translate(source); }

private:
    std::function<std::string(const std::string&)> m_translate;
};

class ScopedTempDataPath final : public ScopedRegistration<GFX::ITempDataPathProvider>
{
public:
    explicit ScopedTempDataPath(std::string folder) : m_folder(std::move(folder)) {}
    std::string CurrentTempDataPath() const override { return m_folder; }

private:
    std::string m_folder;
};

class ScopedScreenColorDepth final : public ScopedRegistration<GFX::IScreenColorDepthProvider>
{
public:
    explicit ScopedScreenColorDepth(int depth) : m_depth(depth) {}
    int ScreenColorDepth() const override { return m_depth; }

private:
    int m_depth;
};

// Stands for the toolkit's dialog: asked only where a system dialog could be shown.
class ScopedSystemDialog final : public ScopedRegistration<GFX::IMessageBoxPresenter, GFX::TSystemDialogPresenter>
{
public:
    using Function = std::function<int(const std::string& text, const std::string& caption, unsigned type)>;
    explicit ScopedSystemDialog(Function present) : m_present(std::move(present)) {}

protected:
    int ShowDialog(const std::string& text, const std::string& caption, unsigned type) override
    {
        return m_present(text, caption, type);
    }

private:
    Function m_present;
};

class ScopedWindowIconifier final : public ScopedRegistration<GFX::IWindowIconifier>
{
public:
    explicit ScopedWindowIconifier(std::function<void()> iconify) : m_iconify(std::move(iconify)) {}
    void IconifyWindow() override { m_iconify(); }

private:
    std::function<void()> m_iconify;
};

} // namespace testsupport
