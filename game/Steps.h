// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Qt 6.4's moc, which reads this header in the window's and the tests' sources,
// cannot parse the <concepts> that <coroutine> includes; it needs none of it.
#ifndef Q_MOC_RUN
#include <coroutine>
#endif
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

template<typename T> struct StepsResult {
    std::optional<T> value;
    void return_value(T result) { value = std::move(result); }
    T Take() { return std::move(*value); }
};

template<> struct StepsResult<void> {
    void return_void() { }
    void Take() { }
};

// A sequence of the game's steps that may wait for the player on its way, written
// as one coroutine in the order the steps happen. It starts when it is awaited by
// other steps, which go on once it is done with its result, or when it is run on
// its own with Start(). The object owns the coroutine: destroying it ends the
// steps wherever they wait.
template<typename T = void> class [[nodiscard]] Steps {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type : StepsResult<T> {
        // The steps that await these, if any.
        std::coroutine_handle<> awaiting;
        // Called once steps started on their own are done.
        std::function<void()> whenDone;

        Steps get_return_object() { return Steps(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept
        {
            struct Finish {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(Handle done) noexcept
                {
                    promise_type &promise = done.promise();
                    if (promise.awaiting)
                        return promise.awaiting;
                    // May destroy these steps: nothing here touches them afterwards.
                    if (std::function<void()> whenDone = std::move(promise.whenDone))
                        whenDone();
                    return std::noop_coroutine();
                }
                void await_resume() noexcept { }
            };
            return Finish {};
        }
        void unhandled_exception() noexcept { std::terminate(); }
    };

    Steps() = default;
    Steps(Steps &&other) noexcept : m_handle(std::exchange(other.m_handle, {})) { }
    Steps &operator=(Steps &&other) noexcept
    {
        Steps old(std::move(*this));
        m_handle = std::exchange(other.m_handle, {});
        return *this;
    }
    ~Steps()
    {
        if (m_handle)
            m_handle.destroy();
    }

    bool IsEmpty() const { return !m_handle; }

    // Runs the steps up to their end or their first wait; whenDone is called at their end.
    void Start(std::function<void()> whenDone) requires std::is_void_v<T>
    {
        const Handle handle = m_handle;
        handle.promise().whenDone = std::move(whenDone);
        handle.resume();
    }

    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept
    {
        m_handle.promise().awaiting = awaiting;
        return m_handle;
    }
    T await_resume() { return m_handle.promise().Take(); }

private:
    explicit Steps(Handle handle) : m_handle(handle) { }

    Handle m_handle;
};
