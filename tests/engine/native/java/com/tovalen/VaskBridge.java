package com.tovalen;

// The SDK's callback interface, as the SDK declares it.
public interface VaskBridge {
    void onCallback(int id, String content);

    void onEvent(String eventName, String content);
}
