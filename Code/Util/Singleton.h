#pragma once
// The shared instance of a component type: each T makes itself the shared
// instance when it is created (the last one wins); destroying the one that
// is shared clears it, destroying another leaves it.

namespace Tovalen::Plugin::Util {

template <class T>
class Singleton {
public:
    // The cast happens here, on a finished object: during construction the
    // object is not a T yet.
    static T* Instance() { return instance_ ? static_cast<T*>(instance_) : nullptr; }

protected:
    Singleton() { instance_ = this; }
    ~Singleton() {
        if (instance_ == this) instance_ = nullptr;
    }
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

private:
    static inline Singleton* instance_ = nullptr;
};

}  // namespace Tovalen::Plugin::Util
