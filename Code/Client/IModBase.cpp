/*
 * Supplies the default behaviour of a module: stage operations that log and pass control on
 * through onDone, and a SaveInfo that hands the module's state to the client. A module that
 * overrides nothing still lets start-up continue and stores nothing.
 */
#include "Client/IModBase.h"

#include <utility>

#include "Client/Client.h"

namespace Tovalen::GameClient {

using Plugin::Json::JObject;
using Plugin::Json::JObjectPtr;

IModBase::IModBase(std::string name) : name_(std::move(name)) {}

void IModBase::PreLoad(Callback onDone) {
    Client::Log("[" + ToName() + "] PreLoad");
    if (onDone) onDone();
}

void IModBase::InitData(Callback onDone) {
    Client::Log("[" + ToName() + "] InitData");
    if (onDone) onDone();
}

void IModBase::InitInfo(const JObjectPtr& /*info*/, Callback onDone) {
    Client::Log("[" + ToName() + "] InitInfo");
    if (onDone) onDone();
}

void IModBase::InitEnd() {
    // No operation here clears this again, so it stays true through a reload, unlike the client's
    // own Inited.
    IsInited = true;
    Client::Log("[" + ToName() + "] InitEnd");
}

void IModBase::ResetData() { Client::Log("[" + ToName() + "] ResetData"); }

void IModBase::ResetInfo() { Client::Log("[" + ToName() + "] ResetInfo"); }

void IModBase::SaveInfo(bool save) {
    // ToJson runs before the readiness check, so an override may be called before start-up has
    // finished.
    const JObjectPtr json = ToJson();
    if (!json || json->Count() == 0 || !Client::IsInited()) return;
    const std::string name = ToName();
    auto entry = JObject::New();
    // The state is wrapped under the module's name, as in {"ModBag": {...}}, the same key the
    // client removes before merging.
    entry->Set(name, json);
    Client::Inst->SaveInfo(name, *entry, save);
    Client::Log("[" + name + "] SaveInfo: " + json->ToString());
}

std::string IModBase::ToName() const { return name_; }

JObjectPtr IModBase::ToJson() { return JObject::New(); }

void IModBase::OnUpdate() {}

void IModBase::OnApplicationPause(bool /*pauseState*/) {}

}  // namespace Tovalen::GameClient
