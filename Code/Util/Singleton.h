#pragma once
// The shared instance of a component type: each T makes itself the shared
// instance when it is created (the last one wins); destroying the one that
// is shared clears it, destroying another leaves it.

namespace Tovalen::Plugin::Util {

template <class T>
class Singleton {
public:
    static T* Instance() { return instance_; }

protected:
    Singleton() { instance_ = static_cast<T*>(this); }
    ~Singleton() {
        if (instance_ == static_cast<T*>(this)) instance_ = nullptr;
    }
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

private:
    static inline T* instance_ = nullptr;
};

}  // namespace Tovalen::Plugin::Util
