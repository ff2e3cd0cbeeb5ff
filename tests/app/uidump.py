"""A --ui-dump file read for the command-line tests: the open windows' names
and every node by its path."""
import json


def load(path):
    dump = json.load(open(path))
    nodes = {}

    def walk(node):
        nodes[node["path"]] = node
        for child in node.get("children", []):
            walk(child)

    for node in dump["nodes"]:
        walk(node)
    return [w["name"] for w in dump["windows"]], nodes
