// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Qt 6.4's moc, which reads this header in the window's and the tests' sources,
// cannot parse the <concepts> that <coroutine> includes; it needs none of it.
#ifndef Q_MOC_RUN
#include <coroutine>
#endif
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

// An answer that comes later, such as the player's to a dialog: the window hands
// one out as it opens the dialog and gives it once the dialog is answered. The
// game's steps co_await it, so they wait while the program goes on running its one
// event loop. An answer given already, as a test's window gives it, is taken at once.
template<typename T = void> class Reply {
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

public:
    Reply() = default;
    Reply(const Reply &other) : m_shared(other.m_shared) { }
    Reply &operator=(const Reply &) = delete;
    ~Reply()
    {
        // Steps destroyed while they wait, as when the program ends with a dialog up,
        // are never resumed by a late answer.
        if (m_awaited)
            m_shared->waiting = {};
    }

    // Only the first answer counts.
    void Give() const requires std::is_void_v<T> { Settle({}); }
    void Give(Value value) const requires(!std::is_void_v<T>) { Settle(std::move(value)); }

    bool await_ready() const noexcept { return m_shared->answer.has_value(); }
    void await_suspend(std::coroutine_handle<> steps) noexcept
    {
        m_shared->waiting = steps;
        m_awaited = true;
    }
    T await_resume()
    {
        m_awaited = false;
        if constexpr (!std::is_void_v<T>)
            return std::move(*m_shared->answer);
    }

private:
    struct Shared {
        std::optional<Value> answer;
        std::coroutine_handle<> waiting;
    };

    void Settle(Value value) const
    {
        if (m_shared->answer)
            return;
        m_shared->answer = std::move(value);
        if (const std::coroutine_handle<> steps = std::exchange(m_shared->waiting, {}))
            steps.resume();
    }

    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
    bool m_awaited = false;
};
