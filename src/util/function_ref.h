#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace fern {

// A non-owning reference to a callable, for callbacks that must not be templates
// and need not own their target. The callable must outlive the call.
template<typename Signature> class FunctionRef;

template<typename Result, typename... Args> class FunctionRef<Result(Args...)> {
public:
    template<typename Callable,
             typename = std::enable_if_t<!std::is_same_v<std::decay_t<Callable>, FunctionRef>>>
    FunctionRef(Callable &&callable)
        : m_object(const_cast<void *>(static_cast<const void *>(std::addressof(callable))))
        , m_call([](void *object, Args... args) -> Result {
            return (*static_cast<std::remove_reference_t<Callable> *>(object))(
                std::forward<Args>(args)...);
        }) { }

    Result operator()(Args... args) const { return m_call(m_object, std::forward<Args>(args)...); }

private:
    void *m_object;
    Result (*m_call)(void *, Args...);
};

} // namespace fern
