#!/usr/bin/env python3
"""Writes the star tournament's tables (rival names, rival profiles, prizes by
rank, rival activity by time of day) and the activity plot of
docs/tournament.md. Seeded, so a rerun writes the same rows.

Run from the repository root: python3 tools/tournament/tables.py
"""
import json
import math
import random
import struct
import zlib

rng = random.Random(20261225)

# Names people pick for themselves in a casual game: a word or two, a
# number now and then, in the scripts of the languages the game speaks.
LATIN_FIRST = ["Sunny", "Lucky", "Happy", "Misty", "Cosmic", "Velvet", "Little", "Sleepy", "Brave", "Quiet",
               "Jolly", "Mellow", "Swift", "Gentle", "Bubbly", "Clever", "Fuzzy", "Golden", "Silver", "Minty",
               "Peachy", "Cheery", "Dreamy", "Rosy", "Snowy", "Stormy", "Tiny", "Witty", "Zesty", "Calm"]
LATIN_SECOND = ["Otter", "Panda", "Comet", "Pebble", "Maple", "Kiwi", "Lotus", "Fox", "Robin", "Koala",
                "Bubble", "Marble", "Cookie", "Mango", "Sparrow", "Tulip", "Pixel", "Muffin", "Walrus", "Lemon",
                "Cactus", "Puffin", "Breeze", "Nova", "Clover", "Willow", "Pudding", "Raven", "Dolphin", "Hazel"]
GIVEN = ["Ana", "Lucas", "Maya", "Noah", "Lea", "Omar", "Sofia", "Ravi", "Ines", "Tomas", "Amira", "Jonas",
         "Camila", "Diego", "Chloe", "Hugo", "Nadia", "Elif", "Mateo", "Zara", "Aiko", "Bruno", "Clara", "Dewi",
         "Farah", "Gabi", "Hana", "Iker", "Julia", "Kemal", "Lina", "Marco", "Nina", "Oscar", "Priya", "Rosa",
         "Sami", "Tara", "Uma", "Vera", "Wira", "Yara", "Zeno", "Ayu", "Bima", "Citra", "Dimas", "Eka", "Fajar",
         "Putri", "Rizky", "Sari", "Joao", "Beatriz", "Thiago", "Manon", "Theo", "Elodie", "Pablo", "Lucia"]
ES_FR_PT = ["GotaAzul", "ChicaColores", "ReyDelAgua", "LunaLlena", "SolDeMayo", "PetitPois", "BulleBleue",
            "LeChatRoux", "MadameMenthe", "Arcenciel", "GotinhaVerde", "MenteCalma", "PeixeDourado", "CeuEstrelado",
            "FloresDoCampo", "CafeConLeche", "ElGatoFeliz", "NubeRosa", "PapillonBleu", "PetiteEtoile"]
ID_WORDS = ["Kopi", "Senja", "Pelangi", "Bintang", "Kucing", "Mawar", "Embun", "Ombak", "Melati", "Awan"]
ZH = ["小星星", "快乐水", "蓝色海洋", "彩虹糖", "月光", "小橘子", "奶茶控", "糖果屋", "晴天", "小熊猫", "桃子汽水",
      "夏天的风", "星空下", "柠檬茶", "小雨点", "薄荷糖", "云朵", "甜甜圈", "青蛙王子", "小鲸鱼"]
ZHT = ["星光閃閃", "珍珠奶茶", "小確幸", "藍天白雲", "綠茶", "貓咪", "彩虹橋", "小太陽", "海邊", "微風"]
TH = ["ดาวน้อย", "ฟ้าใส", "น้ำหวาน", "แมวส้ม", "ทะเลสีฟ้า", "ดอกไม้", "ส้มตำ", "มะม่วง", "เมฆขาว", "ชานม",
      "สายรุ้ง", "ลูกอม", "พระจันทร์", "กระต่าย", "ยิ้มสวย"]
AR = ["نجمة", "قمر", "وردة", "بحر_أزرق", "سماء", "غيمة", "فراشة", "ياسمين", "نسمة", "لؤلؤة", "شمس", "زهرة"]
OTHER = ["Звёздочка", "Ёжик", "Лисичка", "Капелька", "Радуга", "별빛", "하늘", "구름", "ほしぞら", "さくら", "にじいろ",
         "Yıldız", "Deniz", "Güneş", "Μέλισσα", "Θάλασσα"]


def nicknames(count=360):
    names = set()
    pools = [ZH, ZHT, TH, AR, OTHER, ES_FR_PT, ID_WORDS]
    while len(names) < count:
        r = rng.random()
        if r < 0.30:
            n = rng.choice(LATIN_FIRST) + rng.choice(LATIN_SECOND)
        elif r < 0.45:
            n = rng.choice(GIVEN) + str(rng.randint(1, 99))
        elif r < 0.55:
            n = rng.choice(GIVEN) + "_" + rng.choice(LATIN_SECOND).lower()
        elif r < 0.62:
            n = rng.choice(LATIN_SECOND) + rng.choice(["Fan", "Lover", "Master", "Queen", "King", "Hero"])
        else:
            pool = rng.choice(pools)
            n = rng.choice(pool)
            if rng.random() < 0.5:
                n += str(rng.randint(1, 999))
        if len(n) <= 16:
            names.add(n)
    out = sorted(names)
    rng.shuffle(out)
    return [{"Id": i, "Nickname": n} for i, n in enumerate(out)]


# Rival profiles: how often a rival plays when it may (Initiative) and how
# often a game ends in a win (Winning). Most are casual; a few are keen.
PROFILES = [
    # casual
    (10, 45), (15, 50), (15, 60), (20, 45), (20, 55), (25, 50), (25, 60), (30, 55),
    # regular
    (35, 60), (40, 55), (40, 65), (45, 60), (45, 70), (50, 60), (50, 65), (55, 60),
    # keen
    (60, 65), (60, 70), (65, 65), (65, 70), (70, 70), (75, 70),
]


def profiles():
    return [{"Id": i, "Initiative": a, "Winning": w} for i, (a, w) in enumerate(PROFILES)]


# Prizes by final rank. The first three rows also stand in for the top three
# skins once the player owns every skin of that kind.
REWARDS = [
    (1, 1, [1001, 1500, 3001, 3]),
    (2, 2, [1001, 1000, 3001, 2]),
    (3, 3, [1001, 800, 3001, 1]),
    (4, 10, [1001, 300, 3002, 2]),
    (11, 20, [1001, 150, 3002, 1]),
    (21, 30, [1001, 100]),
    (31, 50, [1001, 50]),
]


def rewards():
    return [{"Id": i + 1, "Min": lo, "Max": hi, "Rewards": r} for i, (lo, hi, r) in enumerate(REWARDS)]


def activation_at(hour):
    """How likely a rival is at play at a local hour: asleep at night, a
    little on the way to work, a lunch bump, the evening peak at nine."""
    g = lambda mu, sigma, h: h * math.exp(-0.5 * ((hour - mu) / sigma) ** 2)
    wrap = lambda mu, sigma, h: g(mu, sigma, h) + g(mu - 24, sigma, h) + g(mu + 24, sigma, h)
    v = 0.04 + wrap(8.0, 1.0, 0.22) + wrap(12.7, 1.2, 0.33) + wrap(16.5, 2.0, 0.22) + wrap(21.2, 1.9, 0.62)
    return round(min(v, 0.95), 3)


def activations():
    return [{"Id": i, "Activation": activation_at((i * 10 + 5) / 60)} for i in range(144)]


def write(table, rows, header):
    with open(f"data/{table}.jsonl", "w", encoding="utf-8") as fh:
        for line in header:
            fh.write("// " + line + "\n")
        for row in rows:
            fh.write(json.dumps(row, ensure_ascii=False) + "\n")


def png(path, w, h, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)
    chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    with open(path, "wb") as fh:
        fh.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                 chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def plot(rows, path):
    """Bars of the 144 slots over a day; grid lines every 3 hours and at 0.25."""
    bw, gap, h, pad = 6, 1, 320, 20
    w = pad * 2 + 144 * (bw + gap)
    bg, grid, bar, peak = (42, 34, 80), (74, 63, 140), (255, 206, 45), (63, 191, 90)
    px = [[*bg] * w for _ in range(h + 2 * pad)]

    def put(x, y, c):
        if 0 <= x < w and 0 <= y < h + 2 * pad:
            px[y][3 * x:3 * x + 3] = c

    for q in range(5):
        y = pad + h - int(h * q * 0.25)
        for x in range(pad, w - pad):
            put(x, y, grid)
    for hour in range(0, 25, 3):
        x = pad + hour * 6 * (bw + gap)
        for y in range(pad, pad + h):
            put(x, y, grid)
    top = max(r["Activation"] for r in rows)
    for i, r in enumerate(rows):
        x0 = pad + i * (bw + gap)
        hgt = int(h * r["Activation"])
        for x in range(x0, x0 + bw):
            for y in range(pad + h - hgt, pad + h):
                put(x, y, peak if r["Activation"] == top else bar)
    png(path, w, h + 2 * pad, [bytearray(row) for row in px])


if __name__ == "__main__":
    write("NicknameData", nicknames(), ["Rival names of the star tournament, addressed by position (Id = position)."])
    write("TournamentPlayerData", profiles(),
          ["Rival profiles: Initiative and Winning in percent; Id = position (saved rivals name it)."])
    write("TournamentRewardData", rewards(),
          ["Tournament prizes by final rank Min..Max; rows 1-3 also stand in for owned top skins."])
    act = activations()
    write("DailyActivationData", act,
          ["Chance a rival is at play in each 10 minutes of a local day (row i: minutes 10i..10i+9)."])
    plot(act, "docs/tournament-activation.png")
