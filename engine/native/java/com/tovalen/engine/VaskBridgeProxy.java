package com.tovalen.engine;

import com.tovalen.VaskBridge;

// The game's side of the SDK callback interface. Every method hands the text
// to native code, which queues it for the game's main thread, so the SDK may
// call from any thread.
public final class VaskBridgeProxy implements VaskBridge {
    private final long handle;

    public VaskBridgeProxy(long handle) {
        this.handle = handle;
    }

    @Override
    public void onCallback(int id, String content) {
        nativeOnCallback(handle, id, content);
    }

    @Override
    public void onEvent(String eventName, String content) {
        nativeOnEvent(handle, eventName, content);
    }

    // A text message for the game's receiver: method "OnSendCallback" with
    // "id|content" or "OnSendEvent" with "event|content".
    public static native void sendMessage(String method, String message);

    private static native void nativeOnCallback(long handle, int id, String content);

    private static native void nativeOnEvent(long handle, String eventName, String content);
}
