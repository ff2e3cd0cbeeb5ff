package com.tovalen;

import com.tovalen.engine.VaskBridgeProxy;

// A test double of the SDK. It behaves exactly like FakeSdkTransport in the
// C++ tests, so one set of contract tests runs against both:
//   getConfig("lastCall") gives the last recorded call as name(arg,...);
//   answers come from a thread of the double's own, like a real SDK's.
public final class Vask {
    private static final Vask INSTANCE = new Vask();
    private volatile VaskBridge bridge;
    private volatile String lastCall = "";

    public static Vask ins() {
        return INSTANCE;
    }

    public void setCallback(VaskBridge b) {
        bridge = b;
        lastCall = "setCallback";
    }

    public void init(int cb) {
        lastCall = "init(" + cb + ")";
        answerLater(cb, "{\"Config\":{\"LogEnable\":false}}");
    }

    public String getConfig(String key) {
        return key.equals("lastCall") ? lastCall : "value:" + key;
    }

    public String getChannelName() {
        return "TestChannel";
    }

    public boolean isVideoAdsReady(String placement) {
        lastCall = "isVideoAdsReady(" + placement + ")";
        return placement.equals("ready");
    }

    public void vibrator(int duration, int amplitude) {
        lastCall = "vibrator(" + duration + "," + amplitude + ")";
    }

    public void localNotification(String title, String message, long time, boolean repeatDay) {
        lastCall = "localNotification(" + title + "," + message + "," + time + "," + repeatDay + ")";
    }

    public void exit() {
        throw new IllegalStateException("exit refused");
    }

    public void signIn(String type, int cb) {
        lastCall = "signIn(" + type + "," + cb + ")";
        final VaskBridge b = bridge;
        Thread t = new Thread(() -> {
            if (b != null) {
                b.onEvent("Login.Start", type);
                b.onCallback(cb, "{\"Status\":true,\"UserID\":\"u 1\"}");
            }
        });
        t.start();
        join(t);
    }

    // runFunction("send", method + "|" + message): a receiver message.
    public void runFunction(String name, String param, int cb) {
        lastCall = "runFunction(" + name + "," + param + "," + cb + ")";
        if (name.equals("send")) {
            int bar = param.indexOf('|');
            VaskBridgeProxy.sendMessage(param.substring(0, bar), param.substring(bar + 1));
        }
    }

    private void answerLater(int cb, String content) {
        final VaskBridge b = bridge;
        Thread t = new Thread(() -> {
            if (b != null) {
                b.onCallback(cb, content);
            }
        });
        t.start();
        join(t);
    }

    private static void join(Thread t) {
        try {
            t.join();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }
}
