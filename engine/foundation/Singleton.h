#pragma once

// Base of every engine service of which only one may exist. The newest instance wins:
// a second construction reports the clash and then takes over the static pointer.
// The destructor clears the pointer whichever instance it belongs to.

void ReportSingletonClash();

template <class T> class Singleton
{
public:
    // The cast happens here, not in the constructor: while the base is being built the object is
    // not a T yet.
    static T* GetSingleton() { return static_cast<T*>(s_instance); }

protected:
    Singleton()
    {
        if (s_instance != nullptr)
            ReportSingletonClash();
        s_instance = this;
    }
    ~Singleton() { s_instance = nullptr; }

    // The service's own destructor calls this first: while its bases are destroyed the object is no
    // longer a T, so code they run finds no service instead of a half-destroyed one.
    void Withdraw()
    {
        if (s_instance == this)
            s_instance = nullptr;
    }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

private:
    static inline Singleton* s_instance = nullptr;
};
