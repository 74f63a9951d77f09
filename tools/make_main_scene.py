#!/usr/bin/env python3
"""Writes the default stage, assets/scenes/main.json, and its templates.

The stage is a small walled base: the player rides six points along its street; three waves of
enemies come to life as the player advances (some run at the player from cover, some attack
from where they stand), two hostages stand among them, enemies knocked against the brick walls
stay pinned there, and crates that a reset puts back sit in the way.
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "assets", "scenes")

WALL_LAYER = 8
ENEMY_LAYER = 9


def ref(path):
    return {"ref": path}


def obj(name, position=(0, 0, 0), rotation=None, scale=None, components=(), children=(), **extra):
    o = {"name": name, "transform": {"position": list(position)}}
    if rotation:
        o["transform"]["rotation"] = list(rotation)
    if scale:
        o["transform"]["scale"] = list(scale)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    o.update(extra)
    return o


def mesh(kind, color):
    return {"type": "MeshRenderer", "mesh": kind, "color": color}


def textured(kind, color, texture, tiling=0):
    """A mesh whose colour tints one of the generated textures (tools/make_textures.py); with
    `tiling` the texture repeats every that many units instead of once per face."""
    m = mesh(kind, color)
    m["texture"] = {"asset": f"Textures/{texture}.png"}
    if tiling:
        m["textureTiling"] = tiling
    return m


def lighting():
    """A late-afternoon sun from behind the player's right shoulder, casting shadows down the
    street; haze swallows the far end so depth reads at a glance."""
    return {"type": "WorldLighting", "lightDirection": [-0.45, -1.0, 0.7], "lightColor": "#E8DCC4",
            "skyAmbient": "#6F7C90", "groundAmbient": "#4A443C", "shadows": True,
            "shadowStrength": 0.7, "shadowDistance": 24, "shadowMapSize": 1024,
            "fog": True, "fogColor": "#B9C7D3", "fogStart": 14, "fogEnd": 75,
            "skyTopColor": "#3F74B8", "skyHorizonColor": "#B9C7D3"}


def point(name, position, children=(), rotation=None, **fields):
    c = {"type": "UnitPathPoint"}
    c.update(fields)
    return obj(name, position, rotation=rotation, components=[c], children=children)


def sets(*pairs):
    return [{"Progress": p, "Unit": ref(u)} for p, u in pairs]


def anims(*pairs):
    return [{"Progress": p, "AnimationType": t} for p, t in pairs]


def trigger_state(name, tracks=(), length=0.5, loop=False):
    return {"name": name, "loop": loop, "clip": {"length": length, "tracks": list(tracks)}}


# ---- Figures: jointed low-poly people and their clips ----------------------------------------
#
# A figure is a tree of joints (unscaled objects the clips turn) with box and sphere meshes as
# their children, so turning a joint carries everything below it. It faces +Z, stands on y = 0
# and is 1.95 tall: it fits inside the unit's capsule collider, which stays on the unit's root.
# Rig/Hips/Spine/Chest is the chain of first children an impact effect pins itself to.

SKIN = "#E0B48A"

# Outfits: jacket, trousers, boots, skin, and what the head wears.
OUTFITS = {
    # Stands its ground and fires: dark jacket, balaclava.
    "gunman": {"jacket": "#2C3E50", "trousers": "#3B4446", "boots": "#151515", "skin": SKIN,
               "head": "balaclava", "hat": "#1E1E1E", "vest": "#4A4A3A"},
    # Runs at the player: red track jacket, black trousers, red bandana.
    "runner": {"jacket": "#C0392B", "trousers": "#1F1F24", "boots": "#3A2A1E", "skin": "#C89068",
               "head": "bandana", "hat": "#8E1B12", "vest": None},
    # Rolls out of cover: olive camouflage and a helmet.
    "roller": {"jacket": "#5D6B2F", "trousers": "#8A7A52", "boots": "#2E2A22", "skin": "#D8A878",
               "head": "helmet", "hat": "#3F4A22", "vest": "#6E6B3E"},
    # A hostage: white shirt, jeans, brown hair.
    "hostage": {"jacket": "#E8ECEE", "trousers": "#2E5C8A", "boots": "#5A3B22", "skin": "#F0C8A0",
                "head": "hair", "hat": "#4A2E1A", "vest": None},
}

GUN_METAL = "#1C1C1E"


def part(name, position, scale, kind, color, rotation=None):
    """A visual piece: a mesh on an object of its own, so its scale stays out of the joints."""
    return obj(name, position, rotation=rotation, scale=scale, components=[mesh(kind, color)])


def joint(name, position, children, rotation=None):
    return obj(name, position, rotation=rotation, children=children)


def figure_head(outfit):
    skin, hat = outfit["skin"], outfit["hat"]
    pieces = [part("Face", (0, 0, 0), (0.27, 0.3, 0.28), "Sphere", skin)]
    kind = outfit["head"]
    if kind == "balaclava":
        pieces = [part("Face", (0, 0, 0), (0.28, 0.31, 0.29), "Sphere", hat),
                  part("EyeSlit", (0, 0.03, 0.12), (0.17, 0.05, 0.06), "Cube", skin)]
    elif kind == "bandana":
        pieces.append(part("Bandana", (0, 0.07, -0.01), (0.29, 0.12, 0.29), "Sphere", hat))
        pieces.append(part("Knot", (0, 0.06, -0.15), (0.08, 0.06, 0.06), "Cube", hat))
    elif kind == "helmet":
        pieces.append(part("Helmet", (0, 0.07, -0.01), (0.34, 0.22, 0.36), "Sphere", hat))
        pieces.append(part("Brim", (0, 0.03, 0.0), (0.36, 0.03, 0.38), "Cube", hat))
    elif kind == "hair":
        pieces.append(part("Hair", (0, 0.06, -0.03), (0.29, 0.23, 0.3), "Sphere", hat))
    pieces.append(part("Nose", (0, -0.01, 0.14), (0.04, 0.06, 0.05), "Cube", skin))
    return joint("Head", (0, 0.42, 0), pieces)


def figure_arm(side, outfit, gun=False):
    """Shoulder joint, upper arm, elbow joint, forearm and hand; the right hand may hold a rifle
    lying along the forearm."""
    x = -0.3 if side == "L" else 0.3
    hand = [part("Hand", (0, -0.27, 0), (0.1, 0.11, 0.1), "Sphere", outfit["skin"])]
    if gun:
        # Along the forearm's length, so it aims wherever the forearm points.
        hand.append(joint("Rifle", (0, -0.27, 0.05), [
            part("Body", (0, -0.12, 0), (0.07, 0.5, 0.1), "Cube", GUN_METAL),
            part("Stock", (0, 0.15, -0.03), (0.06, 0.16, 0.12), "Cube", "#4A3424"),
            part("Magazine", (0, -0.06, 0.09), (0.05, 0.08, 0.12), "Cube", GUN_METAL),
        ]))
    elbow = joint("Elbow" + side, (0, -0.29, 0), [
        part("Forearm", (0, -0.13, 0), (0.11, 0.27, 0.11), "Cube", outfit["jacket"])] + hand)
    return joint("Shoulder" + side, (x, 0.2, 0), [
        part("UpperArm", (0, -0.14, 0), (0.13, 0.31, 0.13), "Cube", outfit["jacket"]), elbow])


def figure_leg(side, outfit):
    x = -0.12 if side == "L" else 0.12
    knee = joint("Knee" + side, (0, -0.44, 0), [
        part("Shin", (0, -0.21, 0), (0.15, 0.42, 0.15), "Cube", outfit["trousers"]),
        part("Boot", (0, -0.44, 0.05), (0.16, 0.1, 0.27), "Cube", outfit["boots"])])
    return joint("Hip" + side, (x, -0.02, 0), [
        part("Thigh", (0, -0.22, 0), (0.18, 0.45, 0.19), "Cube", outfit["trousers"]), knee])


def figure_rig(outfit, gun):
    chest = [
        part("Torso", (0, 0, 0), (0.46, 0.56, 0.26), "Cube", outfit["jacket"]),
        figure_head(outfit),
        figure_arm("L", outfit),
        figure_arm("R", outfit, gun=gun),
    ]
    if outfit["vest"]:
        chest.insert(1, part("Vest", (0, -0.02, 0), (0.5, 0.42, 0.3), "Cube", outfit["vest"]))
    spine = joint("Spine", (0, 0.08, 0), [joint("Chest", (0, 0.32, 0), chest)])
    hips = joint("Hips", (0, 0.95, 0), [
        spine,
        part("Pelvis", (0, 0, 0), (0.42, 0.2, 0.24), "Cube", outfit["trousers"]),
        figure_leg("L", outfit),
        figure_leg("R", outfit),
    ])
    return obj("Rig", children=[hips])


# Joint paths from the unit's root, and the rotation each has when a clip does not turn it.
JOINTS = {
    "Rig": "Rig",
    "Hips": "Rig/Hips",
    "Spine": "Rig/Hips/Spine",
    "Head": "Rig/Hips/Spine/Chest/Head",
    "ShoulderL": "Rig/Hips/Spine/Chest/ShoulderL",
    "ElbowL": "Rig/Hips/Spine/Chest/ShoulderL/ElbowL",
    "ShoulderR": "Rig/Hips/Spine/Chest/ShoulderR",
    "ElbowR": "Rig/Hips/Spine/Chest/ShoulderR/ElbowR",
    "HipL": "Rig/Hips/HipL",
    "KneeL": "Rig/Hips/HipL/KneeL",
    "HipR": "Rig/Hips/HipR",
    "KneeR": "Rig/Hips/HipR/KneeR",
}

# Holding the rifle low across the body, the left hand under its barrel.
GUNMAN_REST = {"ShoulderR": (-20, 0, 0), "ElbowR": (-70, 0, 0),
               "ShoulderL": (-45, -30, 0), "ElbowL": (-60, 0, 0)}
# Both hands raised above the head.
HANDS_UP_REST = {"ShoulderL": (-165, 0, -20), "ElbowL": (-25, 0, 0),
                 "ShoulderR": (-165, 0, 20), "ElbowR": (-25, 0, 0)}


def round3(v):
    return [round(c, 3) for c in v]


def pose_clip(length, rest, moves, steps=8):
    """A clip that sets every joint: `moves` maps a joint to a function of the phase (0 to 1)
    giving its rotation, or (for "Rig") a pair (rotation, position); the others keep `rest` (or
    none), so entering the state puts the whole body in its pose whatever played before."""
    tracks = []
    for name, path in JOINTS.items():
        fn = moves.get(name)
        times = [length * i / steps for i in range(steps + 1)] if fn else [0]
        rotations, positions = [], []
        for t in times:
            phase = t / length if length else 0
            value = fn(phase) if fn else None
            if name == "Rig":
                rot, pos = value if value else ((0, 0, 0), (0, 0, 0))
                rotations.append([round(t, 4), round3(rot)])
                positions.append([round(t, 4), round3(pos)])
            else:
                rot = value if value else rest.get(name, (0, 0, 0))
                rotations.append([round(t, 4), round3(rot)])
        # The rig holds meshes only: its joints move nothing the game reads.
        tracks.append({"path": path, "property": "localEulerAngles", "keys": rotations,
                       "visual": True})
        if name == "Rig":
            tracks.append({"path": path, "property": "localPosition", "keys": positions,
                           "visual": True})
    return tracks


def wave(phase, amplitude, offset=0.0, shift=0.0):
    return offset + amplitude * math.sin(2 * math.pi * (phase + shift))


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def enemy_clips(rest):
    """Idle, Run, Rolling, Attack and Death as (length, tracks)."""
    idle = pose_clip(1.0, rest, {
        "Spine": lambda p: (wave(p, 2), 0, 0),
        "Head": lambda p: (0, wave(p, 8), 0),
    }, steps=4)
    run = pose_clip(0.5, rest, {
        "Rig": lambda p: ((0, 0, 0), (0, 0.07 * abs(math.sin(2 * math.pi * p)), 0)),
        "Spine": lambda p: (14, wave(p, 6), 0),
        "HipL": lambda p: (wave(p, 40, -5), 0, 0),
        "HipR": lambda p: (wave(p, 40, -5, 0.5), 0, 0),
        "KneeL": lambda p: (35 + 35 * math.sin(2 * math.pi * (p + 0.25)), 0, 0),
        "KneeR": lambda p: (35 + 35 * math.sin(2 * math.pi * (p + 0.75)), 0, 0),
        "ShoulderL": lambda p: add(rest.get("ShoulderL", (0, 0, 0)), (wave(p, 15, 0, 0.5), 0, 0)),
        "ShoulderR": lambda p: add(rest.get("ShoulderR", (0, 0, 0)), (wave(p, 8), 0, 0)),
    })
    tuck = 0.15

    def roll_amount(p):
        # Tucked in quickly, unrolled at the end.
        return min(1.0, p / tuck, (1 - p) / tuck)

    rolling = pose_clip(0.5, rest, {
        "Rig": lambda p: ((0, 0, 0), (0, -0.45 * roll_amount(p), 0)),
        "Hips": lambda p: (360 * min(1.0, max(0.0, (p - 0.1) / 0.8)), 0, 0),
        "Spine": lambda p: (45 * roll_amount(p), 0, 0),
        "HipL": lambda p: (-110 * roll_amount(p), 0, 0),
        "HipR": lambda p: (-110 * roll_amount(p), 0, 0),
        "KneeL": lambda p: (130 * roll_amount(p), 0, 0),
        "KneeR": lambda p: (130 * roll_amount(p), 0, 0),
        "Head": lambda p: (30 * roll_amount(p), 0, 0),
    })

    def raise_gun(p):
        # Up in 0.1 s, held, lowered in the last 0.1 s.
        return min(1.0, p / 0.2, (1 - p) / 0.2)

    def kick(p):
        return max(0.0, 1 - abs(p - 0.3) / 0.1)

    def blend(a, b, f):
        return tuple(x + (y - x) * f for x, y in zip(a, b))

    attack = pose_clip(0.5, rest, {
        "ShoulderR": lambda p: add(blend(rest["ShoulderR"], (-88, 0, 0), raise_gun(p)), (-6 * kick(p), 0, 0)),
        "ElbowR": lambda p: blend(rest["ElbowR"], (-2, 0, 0), raise_gun(p)),
        "ShoulderL": lambda p: blend(rest["ShoulderL"], (-80, -35, 0), raise_gun(p)),
        "ElbowL": lambda p: blend(rest["ElbowL"], (-25, 0, 0), raise_gun(p)),
        "Spine": lambda p: (-4 * kick(p), 0, 0),
        "Head": lambda p: (8 * raise_gun(p), 0, 0),
    }, steps=10)

    def fall(p):
        return min(1.0, p / 0.8) ** 2

    death = pose_clip(0.5, rest, {
        "Rig": lambda p: ((-86 * fall(p), 0, 0), (0, 0.16 * fall(p), -0.1 * fall(p))),
        "Spine": lambda p: (-15 * fall(p), 0, 0),
        "Head": lambda p: (-25 * fall(p), 0, 0),
        "ShoulderL": lambda p: blend(rest["ShoulderL"], (-150, 0, -40), fall(p)),
        "ShoulderR": lambda p: blend(rest["ShoulderR"], (-140, 0, 40), fall(p)),
        "ElbowL": lambda p: blend(rest["ElbowL"], (-20, 0, 0), fall(p)),
        "ElbowR": lambda p: blend(rest["ElbowR"], (-20, 0, 0), fall(p)),
        "HipL": lambda p: (-25 * fall(p), 0, 0),
        "KneeL": lambda p: (40 * fall(p), 0, 0),
        "HipR": lambda p: (-5 * fall(p), 0, 0),
        "KneeR": lambda p: (10 * fall(p), 0, 0),
    }, steps=8)
    return {"Idle": (1.0, idle), "Run": (0.5, run), "Rolling": (0.5, rolling),
            "Attack": (0.5, attack), "Death": (0.5, death)}


def hostage_clips():
    rest = HANDS_UP_REST
    idle = pose_clip(1.2, rest, {
        # Shaking a little, hands still up.
        "ShoulderL": lambda p: add(rest["ShoulderL"], (wave(p, 4), 0, wave(p, 3, 0, 0.25))),
        "ShoulderR": lambda p: add(rest["ShoulderR"], (wave(p, 4, 0, 0.5), 0, wave(p, 3, 0, 0.75))),
        "Head": lambda p: (wave(p, 5) + 5, wave(p, 12, 0, 0.3), 0),
        "KneeL": lambda p: (8, 0, 0), "KneeR": lambda p: (8, 0, 0),
    }, steps=6)
    completed = pose_clip(0.5, rest, {
        # Jumping for joy, waving both arms.
        "Rig": lambda p: ((0, 0, 0), (0, 0.3 * math.sin(math.pi * p), 0)),
        "ShoulderL": lambda p: add(rest["ShoulderL"], (0, 0, wave(p, 25, -10))),
        "ShoulderR": lambda p: add(rest["ShoulderR"], (0, 0, wave(p, 25, 10, 0.5))),
        "HipL": lambda p: (-25 * math.sin(math.pi * p), 0, 0),
        "HipR": lambda p: (-25 * math.sin(math.pi * p), 0, 0),
        "KneeL": lambda p: (50 * math.sin(math.pi * p), 0, 0),
        "KneeR": lambda p: (50 * math.sin(math.pi * p), 0, 0),
    })
    return {"Idle": (1.2, idle), "Completed": (0.5, completed)}


def animator_states(clips, loops):
    return [trigger_state(name, tracks, length=length, loop=name in loops)
            for name, (length, tracks) in clips.items()]


def enemy_template(kind="gunman"):
    """An enemy: capsule collider on the root, a jointed figure in the kind's outfit as its first
    child (an impact effect pins to its chest), and a wall detector the death clip switches on.
    Each instance on the stage adds its own path."""
    clips = enemy_clips(GUNMAN_REST)
    length, death_tracks = clips["Death"]
    clips["Death"] = (length, [{"path": "WallDetector", "property": "active", "keys": [[0, 1]]}]
                      + death_tracks)
    animator = {
        "type": "Animator",
        "defaultState": "Idle",
        "states": animator_states(clips, loops=("Idle", "Run")),
        "transitions": [
            {"from": "Any", "to": "Idle", "trigger": "Idle"},
            {"from": "Any", "to": "Run", "trigger": "Run"},
            {"from": "Any", "to": "Rolling", "trigger": "Rolling"},
            {"from": "Any", "to": "Attack", "trigger": "Attack"},
            {"from": "Any", "to": "Death", "trigger": "Death"},
            {"from": "Rolling", "to": "Run", "exitTime": 1.0},
            {"from": "Attack", "to": "Idle", "exitTime": 1.0},
        ],
    }
    rig = figure_rig(OUTFITS[kind], gun=True)
    # Found by the enemy on creation (so authored active); every reset switches it off.
    detector = obj("WallDetector", components=[{
        "type": "CollisionDetector", "shape": "Box", "centerOffset": [0, 1, -0.6],
        "size": [1.2, 1.8, 1.6], "layerMask": [WALL_LAYER], "resultLength": 4}])
    return obj("Enemy", layer=ENEMY_LAYER, components=[
        {"type": "Enemy", "moveSpeed": 3.5, "startAttackDelay": 1.2, "attackInterval": 2.0},
        {"type": "CapsuleCollider", "center": [0, 1, 0], "radius": 0.45, "height": 2},
        animator,
    ], children=[rig, detector])


def hostage_template():
    animator = {
        "type": "Animator", "defaultState": "Idle",
        "states": animator_states(hostage_clips(), loops=("Idle", "Completed")),
        "transitions": [{"from": "Any", "to": "Completed", "trigger": "Completed"}],
    }
    return obj("Hostage", components=[
        {"type": "Hostage"},
        {"type": "CapsuleCollider", "center": [0, 1, 0], "radius": 0.4, "height": 2},
        animator,
    ], children=[figure_rig(OUTFITS["hostage"], gun=False)])


def bullet_template():
    return obj("Bullet", components=[
        {"type": "Bullet", "speed": 70, "lifeDuration": 1.5, "impactParticle": {"template": "Impact"}},
        mesh("Sphere", "#F9E79F"),
    ], scale=(0.06, 0.06, 0.06))


def impact_template():
    return obj("Impact", components=[{
        "type": "ParticleSystem", "startLifetime": 0.4, "startSpeed": 4, "startSize": 0.15,
        "startSizeZ": 0.5, "startColor": "#FFC04DFF", "burstCount": 14}])


# The three kinds of enemy on the stage, each its own template (the same unit in another
# outfit): runners and the roller by the way they move, gunmen standing their ground.
ENEMY_KINDS = {"gunman": "Enemy", "runner": "EnemyRunner", "roller": "EnemyRoller"}
ENEMY_FILES = {"gunman": "templates/enemy.json", "runner": "templates/enemy-runner.json",
               "roller": "templates/enemy-roller.json"}


def enemy(name, position, moves=(), delay=1.2, speed=3.5):
    """An enemy standing at `position` and facing the street (-Z). `moves` are the points it
    runs to when activated, as world offsets from where it stands, each (dx, dz, seconds,
    animation); with none it attacks from where it stands."""
    points = [point("From", (0, 0, 0))]
    kinds = {animation for _, _, _, animation in moves}
    for i, (dx, dz, seconds, animation) in enumerate(moves):
        # The enemy is turned half a circle, so its local axes point against the world's.
        points.append(point(f"To{i + 1}", (-dx, 0, -dz), moveTime=seconds,
                            animationSets=anims((0, animation), (1, "Idle"))))
    return {
        "instance": ENEMY_KINDS["roller" if "Rolling" in kinds else "runner" if "Run" in kinds else "gunman"],
        "name": name,
        "transform": {"position": list(position), "rotation": [0, 180, 0]},
        "overrides": {"Enemy": {"startAttackDelay": delay, "moveSpeed": speed}},
        "children": [obj("OwnPath", components=[{"type": "UnitPath"}], children=points)],
    }


def hostage(name, position):
    return {"instance": "Hostage", "name": name,
            "transform": {"position": list(position), "rotation": [0, 180, 0]}}


STAGE = "MainScene/World/Stage"


def stage():
    # The street runs along +Z. The camera looks down it from the player's points, so each wave
    # stands within a few units of the line of sight; walls stand behind enemies so that a hit
    # knocks them back into the bricks.
    player_path = obj("PlayerPath", components=[{"type": "UnitPath"}], children=[
        point("P0", (0, 0, 0)),
        point("P1", (0, 0, 6), moveTime=2.5, animationSets=anims((0, "Run"), (1, "Idle")),
              activateSets=sets((0.3, f"{STAGE}/Wave1/Rusher"), (0.45, f"{STAGE}/Wave1/Gunner"),
                                (0.6, f"{STAGE}/Wave1/Pinned"))),
        point("P2", (1, 0, 17), moveTime=3.0, animationSets=anims((0, "Run"), (1, "Idle")),
              activateSets=sets((0.35, f"{STAGE}/Wave2/Roller"), (0.45, f"{STAGE}/Wave2/HostageA"),
                                (0.55, f"{STAGE}/Wave2/Sniper"), (0.7, f"{STAGE}/Wave2/Flanker"))),
        point("P3", (2.2, 0, 22), moveTime=1.5, animationSets=anims((0, "Run"))),
        point("P4", (1.5, 0, 30), moveTime=2.5, animationSets=anims((1, "Idle")),
              activateSets=sets((0.25, f"{STAGE}/Wave3/Charger"), (0.4, f"{STAGE}/Wave3/HostageB"),
                                (0.55, f"{STAGE}/Wave3/Guard"), (0.7, f"{STAGE}/Wave3/Brute"))),
        point("P5", (-4, 0, 41), moveTime=3.5, animationSets=anims((0, "Run"), (1, "Idle"))),
    ])
    wave1 = obj("Wave1", children=[
        enemy("Rusher", (3.4, 0, 11), [(-2.4, 0.5, 1.0, "Run")]),         # out from behind the crates
        enemy("Gunner", (1.6, 0, 13), delay=2.2),                          # fires from where it stands
        enemy("Pinned", (-1.8, 0, 14.6), delay=2.6),                       # backed against WallA
    ])
    wave2 = obj("Wave2", children=[
        enemy("Roller", (4.5, 0, 24), [(-1.7, 0, 0.6, "Rolling")], delay=1.6),
        hostage("HostageA", (0, 0, 25.5)),
        enemy("Sniper", (-1, 0, 26.7), delay=2.4),                          # backed against WallB
        enemy("Flanker", (-3.5, 0, 22), [(3.2, 0.5, 1.2, "Run")], delay=1.4),
    ])
    wave3 = obj("Wave3", children=[
        enemy("Charger", (1, 0, 44), [(-0.5, -8.5, 2.4, "Run")], delay=0.6),
        hostage("HostageB", (-0.8, 0, 37)),
        enemy("Guard", (2.8, 0, 38.5), delay=2.0),
        enemy("Brute", (0.9, 0, 39.5), delay=2.6),                          # backed against WallC
    ])

    def crate(name, position, size=1.0):
        return obj(name, position, scale=(size, size, size), components=[
            textured("Cube", "#E8DCCB", "crate"),
            {"type": "BoxCollider"},
            {"type": "Rigidbody", "mass": 2, "isKinematic": True},
        ])

    def brick_wall(name, position, length, facing=0, height=3):
        # The collider's object is named "...Wall": a pinned enemy hangs on its parent.
        return obj(name, position, rotation=(0, facing, 0), children=[
            obj("BrickWall", (0, height / 2, 0), scale=(length, height, 0.4), layer=WALL_LAYER,
                components=[textured("Cube", "#E6D2C8", "brick", tiling=2.0), {"type": "BoxCollider"}]),
        ])

    obstacles = obj("Obstacles", children=[
        crate("CrateA", (2.9, 0.5, 10.2)), crate("CrateB", (2.9, 1.5, 10.2)),
        crate("CrateC", (-3.2, 0.5, 21.5)), crate("CrateD", (4.2, 0.6, 23), 1.2),
        crate("CrateE", (2.2, 0.5, 42.5)),
        obj("Barrel", (-2.5, 0.6, 31), scale=(0.8, 1.2, 0.8), components=[
            textured("Capsule", "#4F7A9A", "metal", tiling=0), {"type": "CapsuleCollider"},
            {"type": "ResetPosition", "distanceToReset": 3}]),
    ])
    scenery = obj("Scenery", components=[lighting()], children=[
        obj("Ground", (0, 0, 22), scale=(24, 1, 60), components=[textured("Plane", "#B3AC98", "ground", tiling=3.0)],
            children=[obj("GroundCollider", (0, -0.5, 0), components=[{"type": "BoxCollider"}])]),
        brick_wall("WallA", (-2, 0, 15.2), 3),
        brick_wall("WallB", (-1, 0, 27.3), 3),
        brick_wall("WallC", (0.5, 0, 40.1), 6),
        brick_wall("WallWest", (-7, 0, 22), 56, facing=90, height=4),
        brick_wall("WallEast", (7, 0, 22), 56, facing=90, height=4),
        obj("Tower", (-4.5, 0, 34), scale=(2, 8, 2), components=[textured("Cube", "#B8B4AC", "concrete", tiling=2.0),
                                                                {"type": "BoxCollider"}]),
    ])
    return obj("Stage", components=[{"type": "Stage", "obstacleParents": [ref(f"{STAGE}/Obstacles")],
                                     "goalFlag": ref(f"{STAGE}/GoalFlag")}],
               children=[player_path, wave1, wave2, wave3, obstacles, scenery, goal_flag()])


def goal_flag():
    """The goal past the player's last point: two pillars holding a chequered banner of blocks.
    Every body is kinematic until a shot into it or the player's arrival blows it apart; a
    reset puts it back together."""
    base = f"{STAGE}/GoalFlag"

    def body(name, position, scale, color, mass):
        return obj(name, position, scale=scale, components=[
            mesh("Cube", color), {"type": "BoxCollider"},
            {"type": "Rigidbody", "mass": mass, "isKinematic": True}])

    pillars = [body(f"Pillar{side}", (x, 1.6, 0), (0.3, 3.2, 0.3), "#BDC3C7", 1)
               for side, x in (("Left", -1.35), ("Right", 1.35))]
    blocks = []
    for row in range(3):
        for col in range(5):
            color = "#1C2833" if (row + col) % 2 else "#F1C40F"
            blocks.append(body(f"Block{row}{col}", (-1.0 + 0.5 * col, 2.9 - 0.5 * row, 0), (0.48, 0.48, 0.2),
                               color, 0.5))
    return obj("GoalFlag", (-5.2, 0, 45.5), rotation=(0, -25, 0), components=[{
        "type": "GoalFlag", "blockParent": ref(base + "/Blocks"),
        "pillars": [ref(f"{base}/Pillar{side}") for side in ("Left", "Right")]}],
        children=pillars + [obj("Blocks", children=blocks)])


def pistol(side):
    """A pistol in a gloved hand with its sleeve, drawn in from the side of the view and turned
    a little inwards so both guns point down the street; "Muzzle" marks its barrel's end."""
    inward = 1 if side == "Left" else -1
    return obj("Pistol", (0.11 * inward, 0.1, 0.16), rotation=(4, 5 * inward, 0), children=[
        part("Slide", (0, 0.018, 0.03), (0.032, 0.036, 0.18), "Cube", "#2B2D30"),
        part("Frame", (0, -0.003, 0.025), (0.03, 0.022, 0.16), "Cube", "#1A1B1D"),
        part("Sight", (0, 0.04, 0.1), (0.007, 0.012, 0.012), "Cube", "#111111"),
        part("Grip", (0, -0.042, -0.036), (0.029, 0.08, 0.045), "Cube", "#24201C", rotation=(14, 0, 0)),
        part("Glove", (0, -0.045, -0.045), (0.052, 0.06, 0.066), "Cube", "#3B3026"),
        part("Thumb", (-0.021 * inward, -0.012, -0.012), (0.018, 0.018, 0.05), "Cube", "#3B3026"),
        part("Cuff", (0, -0.06, -0.1), (0.06, 0.06, 0.06), "Cube", "#2F3B2A"),
        part("Sleeve", (0, -0.08, -0.22), (0.08, 0.08, 0.2), "Cube", "#4B5D3F"),
        obj("Muzzle", (0, 0.018, 0.12)),
    ])


def player():
    animator = {
        "type": "Animator", "defaultState": "Idle",
        "states": [
            trigger_state("Idle", loop=True, length=1.0),
            trigger_state("Run", [{"path": "Head/Hands", "property": "localPosition",
                                   "keys": [[0, [0, -0.35, 0.5]], [0.2, [0, -0.3, 0.5]], [0.4, [0, -0.35, 0.5]]]}],
                          length=0.4, loop=True),
            trigger_state("ShootLeft", [{"path": "Head/Hands/LeftGun", "property": "localPosition",
                                         "keys": [[0, [-0.25, 0, 0]], [0.05, [-0.25, 0, -0.12]], [0.2, [-0.25, 0, 0]]]}],
                          length=0.2),
            trigger_state("ShootRight", [{"path": "Head/Hands/RightGun", "property": "localPosition",
                                          "keys": [[0, [0.25, 0, 0]], [0.05, [0.25, 0, -0.12]], [0.2, [0.25, 0, 0]]]}],
                          length=0.2),
        ],
        "transitions": [
            {"from": "Any", "to": "ShootLeft", "trigger": "LeftHand"},
            {"from": "Any", "to": "ShootRight", "trigger": "RightHand"},
            {"from": "Idle", "to": "Run", "bool": "Run", "value": True},
            {"from": "Run", "to": "Idle", "bool": "Run", "value": False},
            {"from": "ShootLeft", "to": "Idle", "exitTime": 1.0},
            {"from": "ShootRight", "to": "Idle", "exitTime": 1.0},
        ],
    }
    hands = obj("Hands", (0, -0.35, 0.5), children=[
        obj("LeftGun", (-0.25, 0, 0), children=[pistol("Left")]),
        obj("RightGun", (0.25, 0, 0), children=[pistol("Right")]),
        obj("ShootPointLeft", (-0.25, 0.05, 0.3)),
        obj("ShootPointRight", (0.25, 0.05, 0.3)),
    ])
    head = obj("Head", (0, 1.6, 0), tag="MainCamera", components=[
        {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.1, "farClipPlane": 200,
         "backgroundColor": "#87B5D9"},
        {"type": "PlayerCamera"},
    ], children=[hands])
    hands_path = "MainScene/World/Player/Head/Hands"
    return obj("Player", components=[
        {"type": "Player", "moveSpeed": 4, "bullet": {"template": "Bullet"},
         "hands": ref(hands_path), "shootPointLeft": ref(hands_path + "/ShootPointLeft"),
         "shootPointRight": ref(hands_path + "/ShootPointRight")},
        animator,
    ], children=[head])


def rect(anchor_min, anchor_max, position=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max), "pivot": list(pivot),
            "anchoredPosition": list(position), "sizeDelta": list(size)}


def ui_obj(name, r, components=(), children=(), **extra):
    o = {"name": name, "rect": r}
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    o.update(extra)
    return o


FONT = "DejaVuSans-Bold"


def label(name, text, r, size, color="#FFFFFF", shadow=True):
    comps = [{"type": "Text", "text": text, "font": FONT, "fontSize": size, "color": color,
              "alignment": "MiddleCenter", "raycastTarget": False}]
    if shadow:
        comps.append({"type": "Shadow", "effectColor": "#00000099", "effectDistance": [4, -4]})
    return ui_obj(name, r, comps)


def full():
    return rect((0, 0), (1, 1))


# The end screens' texts and buttons stand in one column, "Content", laid out for the reference
# portrait canvas (1080 x 1920) with its middle END_MIDDLE above the canvas's; on a screen too
# short for it (a landscape phone or tablet) it is made smaller as a whole, so nothing overlaps.
END_MIDDLE = 130
END_WIDTH = 1000
END_HEIGHT = 1240


def end_y(fraction):
    """A height on the reference portrait canvas, as an offset from the column's middle."""
    return round(fraction * 1920 - (960 + END_MIDDLE), 1)


def end_content(children):
    return ui_obj("Content", rect((0.5, 0.5), (0.5, 0.5), position=(0, END_MIDDLE), size=(END_WIDTH, END_HEIGHT)),
                  components=[{"type": "FitInParent", "margin": 24}], children=children)


def next_button(screen):
    return ui_obj("NextButton", rect((0.5, 0.5), (0.5, 0.5), position=(0, end_y(0.3)), size=(520, 170)), components=[
        {"type": "Image", "color": "#F39C12"},
        {"type": "Button", "targetGraphic": ref(f"MainScene/MainUI/Canvas/{screen}/Content/NextButton"),
         "normalColor": "#FFFFFF", "pressedColor": "#C8C8C8"},
        # The screen's own click plays the button sound, so the press only shrinks the button.
        {"type": "UIButtonAnimation", "decreaseScale": 0.08, "playButtonSound": False},
    ], children=[label("Label", "Next", full(), 90, shadow=False)])


def end_title(text):
    return label("Title", text, rect((0.5, 0.5), (0.5, 0.5), position=(0, end_y(0.6)), size=(1000, 220)), 120)


def fade_in(seconds):
    return [{"type": "CanvasGroup"},
            {"type": "UIFadeAnimation", "animateOnEnable": True, "animTime": seconds,
             "startFromTransparent": True, "repeatNum": 1, "useRealTime": False}]


def blink(interval):
    return [{"type": "CanvasGroup"},
            {"type": "UIBlinkAnimation", "animateOnEnable": True, "intervalTime": interval, "useRealTime": False}]


def slide_in():
    # Over well before the auto player's pause on an end screen is, so "Next" sits still when pressed.
    return {"type": "UIMoveAnimation", "animateOnEnable": True, "animTime": 0.3, "moveToInitPos": True,
            "deltaPos": [0, 1920], "animCurve": "easeInOut", "useRealTime": False}


def with_components(element, components):
    element["components"] = element.get("components", []) + list(components)
    return element


CANVAS = "MainScene/MainUI/Canvas"
HUD = CANVAS + "/RunHud"
PAUSE = CANVAS + "/PauseScreen"


def run_hud():
    """Shown while a run is on, along the top of the screen: the enemies left, the player's
    progress along its path as a filling bar, and a pause button in the corner."""
    enemies = label("Enemies", "Enemies 0", rect((0, 1), (0, 1), position=(40, -40), size=(460, 90), pivot=(0, 1)),
                    56)
    enemies["components"][0]["alignment"] = "MiddleLeft"
    progress = ui_obj("Progress", rect((0, 1), (1, 1), position=(-90, -150), size=(-260, 26), pivot=(0.5, 1)),
                      components=[{"type": "Image", "color": "#00000077", "raycastTarget": False}],
                      children=[ui_obj("Fill", rect((0, 0), (0, 1)),
                                       components=[{"type": "Image", "color": "#F4F6F7", "raycastTarget": False}])])
    pause = ui_obj("PauseButton", rect((1, 1), (1, 1), position=(-100, -100), size=(130, 130)), components=[
        {"type": "Image", "color": "#1C2833CC"},
        {"type": "Button", "targetGraphic": ref(HUD + "/Content/PauseButton"), "normalColor": "#FFFFFF",
         "pressedColor": "#C8C8C8"},
    ], children=[label("Label", "II", full(), 64, shadow=False)])
    content = ui_obj("Content", full(), active=False, children=[enemies, progress, pause])
    return ui_obj("RunHud", full(), components=[{
        "type": "RunHud", "content": ref(HUD + "/Content"), "enemiesText": ref(HUD + "/Content/Enemies"),
        "enemiesPrefix": "Enemies ", "progressFill": ref(HUD + "/Content/Progress/Fill"),
        "pauseButton": ref(HUD + "/Content/PauseButton")}], children=[content])


def pause_screen():
    """The pause over a run: the back key or the HUD's pause button opens it."""
    panel = PAUSE + "/Panel"
    children = [
        label("Head", "Paused", rect((0.5, 0.8), (0.5, 0.8), size=(700, 140)), 96),
        button("ResumeButton", "Resume", rect((0.5, 0.5), (0.5, 0.5), size=(560, 150)), panel + "/ResumeButton",
               color="#F39C12", size=70),
        button("QuitButton", "Quit to title", rect((0.5, 0.2), (0.5, 0.2), size=(560, 150)), panel + "/QuitButton",
               color="#7F8C8D", size=60),
    ]
    return ui_obj("PauseScreen", full(), active=False, components=[
        {"type": "PauseScreen", "resumeButton": ref(panel + "/ResumeButton"), "quitButton": ref(panel + "/QuitButton")},
        {"type": "Image", "color": "#000000AA"},
    ], children=[ui_obj("Panel", rect((0.5, 0.5), (0.5, 0.5), size=(820, 760)), components=[
        {"type": "Image", "color": "#1C2833"}, {"type": "FitInParent", "margin": 24}], children=children)])


def ui():
    title = ui_obj("TitleScreen", full(), components=[
        {"type": "TitleScreen", "settingsButton": ref(TITLE + "/SettingsButton"), "settingsScreen": ref(SETTINGS)},
        {"type": "Image", "color": "#00000066", "raycastTarget": False}],
                   children=[with_components(label("Title", "RAIL STRIKE", rect((0.5, 0.62), (0.5, 0.62), size=(1000, 260)), 140),
                                             fade_in(0.8)),
                             with_components(label("Hint", "Tap to start", rect((0.5, 0.4), (0.5, 0.4), size=(900, 120)), 70),
                                             blink(0.6)),
                             settings_button(), settings_screen()])
    # Hidden from the start: an end of a run hides it and nothing shows it again, so a reset
    # gives the start-up state.
    play = ui_obj("PlayScreen", full(), active=False, components=[{"type": "PlayScreen"}],
                  children=[label("Hint", "Tap enemies to shoot", rect((0.5, 0.92), (0.5, 0.92), size=(1000, 100)), 56)])
    win = ui_obj("WinScreen", full(), active=False,
                 components=[{"type": "WinScreen",
                              "nextButton": ref("MainScene/MainUI/Canvas/WinScreen/Content/NextButton")},
                             {"type": "Image", "color": "#1E8449AA", "raycastTarget": False}, slide_in()],
                 children=[end_content([end_title("Stage clear!"), next_button("WinScreen")])])
    lose = ui_obj("LoseScreen", full(), active=False,
                  components=[{"type": "LoseScreen",
                               "nextButton": ref("MainScene/MainUI/Canvas/LoseScreen/Content/NextButton")},
                              {"type": "Image", "color": "#922B21AA", "raycastTarget": False}, slide_in()],
                  children=[end_content([end_title("You were hit"), next_button("LoseScreen")])])
    canvas = ui_obj("Canvas", full(), components=[
        {"type": "Canvas"},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
         "matchWidthOrHeight": 0.5},
    ], children=[play, run_hud(), title, win, lose, pause_screen()])
    return obj("MainUI", components=[{"type": "MainUI",
                                      "mainScreen": ref("MainScene/MainUI/Canvas/TitleScreen"),
                                      "playScreen": ref("MainScene/MainUI/Canvas/PlayScreen"),
                                      "winScreen": ref("MainScene/MainUI/Canvas/WinScreen"),
                                      "loseScreen": ref("MainScene/MainUI/Canvas/LoseScreen"),
                                      "pauseScreen": ref(PAUSE)}],
               children=[canvas])


# --- Shot and hit feedback, the end screens' counts -------------------------------------------
# Added to the objects the functions above build, found by name, so the look of the figures and
# the feedback can change apart. Nothing here has a collider or traces anything: the stage plays
# exactly as it does without it.

def child_path(node, path):
    for name in path.split("/"):
        node = next(c for c in node.get("children", []) if c.get("name") == name)
    return node


def add_components(node, *components):
    node.setdefault("components", []).extend(components)
    return node


def add_children(node, *children):
    node.setdefault("children", []).extend(children)
    return node


def muzzle_flash(name):
    # Emitted by the shot feedback; bursts nothing by itself.
    return obj(name, (0, 0, 0.03), components=[{
        "type": "ParticleSystem", "startLifetime": 0.06, "startSpeed": 0.5, "startSize": 0.085,
        "startColor": "#FFB347FF", "burstCount": 0}])


def gun_recoil():
    return {"type": "TransformKick", "offset": [0, 0.01, -0.07], "angles": [-9, 0, 0], "duration": 0.14}


def feedback_player(player_obj):
    hands = "MainScene/World/Player/Head/Hands"
    head = child_path(player_obj, "Head")
    hands_obj = child_path(head, "Hands")
    add_components(head, {"type": "TransformKick", "offset": [0.07, 0.06, 0], "angles": [1.6, 1.6, 2.5],
                          "duration": 0.5, "frequency": 17})
    # The flashes sit at the drawn barrels (and kick with the guns); the bullets still leave
    # from the shoot points, so where they fly is as before.
    add_children(child_path(hands_obj, "LeftGun/Pistol/Muzzle"), muzzle_flash("MuzzleFlash"))
    add_children(child_path(hands_obj, "RightGun/Pistol/Muzzle"), muzzle_flash("MuzzleFlash"))
    add_components(child_path(hands_obj, "LeftGun"), gun_recoil())
    add_components(child_path(hands_obj, "RightGun"), gun_recoil())
    add_children(player_obj, obj("ShotAudio", components=[
        {"type": "AudioSource", "clip": {"asset": "Effects/Shot.wav"}, "volume": 0.6}]))
    add_components(player_obj, {
        "type": "ShotFeedback",
        "flashLeft": ref(hands + "/LeftGun/Pistol/Muzzle/MuzzleFlash"),
        "flashRight": ref(hands + "/RightGun/Pistol/Muzzle/MuzzleFlash"),
        "recoilLeft": ref(hands + "/LeftGun"), "recoilRight": ref(hands + "/RightGun"),
        "muzzleLeft": ref(hands + "/LeftGun/Pistol/Muzzle"),
        "muzzleRight": ref(hands + "/RightGun/Pistol/Muzzle"),
        "flashParticles": 5, "tracer": {"template": "Tracer"},
        "shotAudio": ref("MainScene/World/Player/ShotAudio")})
    return player_obj


def tracer_template():
    # Pooled: the bullet itself is copied per shot, its streak is not.
    return obj("Tracer", components=[
        dict(mesh("Cube", "#FFE48A"), unlit=True),
        {"type": "Tracer", "maxLength": 3.5, "minLength": 0.05, "width": 0.03, "joinDistance": 4}])


def feedback_impact(impact):
    # The template's own system stays the sparks; the dust shows on scenery only.
    return add_children(impact, obj("Dust", components=[
        {"type": "ParticleSystem", "startLifetime": 0.9, "startSpeed": 0.8, "startSize": 0.4,
         "startColor": "#B5A993AA", "burstCount": 0},
        {"type": "ImpactDust", "count": 8}]))


def feedback_enemy(enemy_obj):
    # Appended last: the rig stays the first child, where impacts pin.
    add_children(enemy_obj, obj("HitAudio", components=[
        {"type": "AudioSource", "clip": {"asset": "Effects/Hit.wav"}, "volume": 0.8}]))
    return add_components(enemy_obj, {"type": "HitFlash", "flashColor": "#FFFFFF", "flashAmount": 0.8,
                                      "flashTime": 0.12, "hitAudio": ref("./HitAudio")})


def damage_edge():
    """A red frame round the screen, lit when the player is killed; it takes no presses."""
    base = "MainScene/MainUI/Canvas/DamageEdge"

    def bar(name, anchor_min, anchor_max, size, pivot, color):
        return ui_obj(name, rect(anchor_min, anchor_max, size=size, pivot=pivot),
                      components=[{"type": "Image", "color": color, "raycastTarget": False}])
    bars = []
    for depth, color, tag in ((170, "#C0392B40", "Glow"), (70, "#C0392BB0", "")):
        bars += [bar("Top" + tag, (0, 1), (1, 1), (0, depth), (0.5, 1), color),
                 bar("Bottom" + tag, (0, 0), (1, 0), (0, depth), (0.5, 0), color),
                 bar("Left" + tag, (0, 0), (0, 1), (depth, 0), (0, 0.5), color),
                 bar("Right" + tag, (1, 0), (1, 1), (depth, 0), (1, 0.5), color)]
    return ui_obj("DamageEdge", full(), components=[
        {"type": "CanvasGroup", "alpha": 0},
        {"type": "DeathFeedback", "player": ref("MainScene/World/Player"),
         "cameraShake": ref("MainScene/World/Player/Head"), "edge": ref(base), "edgeTime": 0.9},
    ], children=bars)


def stats_panel(screen):
    """The run's kills, shots and accuracy, counted up one after the other as the screen shows."""
    base = f"MainScene/MainUI/Canvas/{screen}/Content/Stats"
    lines = []
    for i, (name, prefix, postfix) in enumerate((("Kills", "Kills ", ""), ("Shots", "Shots ", ""),
                                                 ("Accuracy", "Accuracy ", "%"))):
        y = end_y(0.51 - 0.055 * i)
        line = label(name, prefix + "0" + postfix, rect((0.5, 0.5), (0.5, 0.5), position=(0, y), size=(900, 96)), 64)
        add_components(line, {"type": "UINumberAnimation", "useRealTime": False, "animTime": 0.5,
                              "delayTime": 0.2 + 0.2 * i, "prefix": prefix, "postfix": postfix})
        lines.append(line)
    return ui_obj("Stats", full(), components=[
        {"type": "RunStatsPanel", "kills": ref(base + "/Kills"), "shots": ref(base + "/Shots"),
         "accuracy": ref(base + "/Accuracy")}], children=lines)


def feedback_ui(main_ui):
    canvas = child_path(main_ui, "Canvas")
    for screen in ("WinScreen", "LoseScreen"):
        add_children(child_path(canvas, screen + "/Content"), stats_panel(screen))
    add_children(canvas, damage_edge())
    return main_ui


TITLE = "MainScene/MainUI/Canvas/TitleScreen"
SETTINGS = TITLE + "/SettingsScreen"


def settings_button():
    """The gear in the title's top-right corner; it opens the settings screen."""
    return ui_obj("SettingsButton", rect((1, 1), (1, 1), position=(-110, -110), size=(150, 150)), components=[
        {"type": "Image", "color": "#1C2833CC"},
        {"type": "Button", "targetGraphic": ref(TITLE + "/SettingsButton"), "normalColor": "#FFFFFF",
         "pressedColor": "#C8C8C8"},
        {"type": "UIButtonAnimation", "decreaseScale": 0.08, "playButtonSound": False},
    ], children=[label("Gear", "\u2699", full(), 100, color="#F5B041", shadow=False)])


def settings_screen():
    """The settings panel over the title: a dimmed backdrop named "Blind" (a press on it closes
    the panel), a close button, the sound switch and the three social pages."""
    panel = SETTINGS + "/Panel"

    def social(name, text, y, color):
        return button(name, text, rect((0.5, y), (0.5, y), size=(640, 120)), f"{panel}/{name}", color=color, size=54)

    sound = ui_obj("SoundButton", rect((0.5, 0.68), (0.5, 0.68), size=(640, 150)), components=[
        {"type": "Image", "color": "#2E86C1"},
        {"type": "Button", "targetGraphic": ref(panel + "/SoundButton"), "normalColor": "#FFFFFF",
         "pressedColor": "#C8C8C8"},
    ], children=[
        ui_obj("Icon", rect((0, 0.5), (0, 0.5), position=(90, 0), size=(110, 110)),
               components=[{"type": "Image", "sprite": {"asset": "ui/sound_on.png"}, "raycastTarget": False}]),
        label("Label", "Sound", rect((0, 0), (1, 1), position=(60, 0)), 60, shadow=False)])
    children = [
        label("Head", "Settings", rect((0.5, 0.9), (0.5, 0.9), size=(700, 110)), 72),
        button("BackButton", "X", rect((1, 1), (1, 1), position=(-70, -70), size=(100, 100)), panel + "/BackButton",
               color="#7F8C8D", size=56),
        sound,
        social("FacebookButton", "Facebook", 0.46, "#3B5998"),
        social("InstagramButton", "Instagram", 0.30, "#C13584"),
        social("TwitterButton", "Twitter", 0.14, "#1DA1F2"),
    ]
    return ui_obj("SettingsScreen", full(), active=False, components=[{
        "type": "SettingsScreen", "BackButton": ref(panel + "/BackButton"), "SoundButton": ref(panel + "/SoundButton"),
        "SoundImage": ref(panel + "/SoundButton/Icon"), "SoundOn": {"asset": "ui/sound_on.png"},
        "SoundOff": {"asset": "ui/sound_off.png"}, "FacebookButton": ref(panel + "/FacebookButton"),
        "InstagramButton": ref(panel + "/InstagramButton"), "TwitterButton": ref(panel + "/TwitterButton")}],
        children=[ui_obj("Blind", full(), components=[{"type": "Image", "color": "#000000AA"}]),
                  ui_obj("Panel", rect((0.5, 0.5), (0.5, 0.5), size=(860, 1000)),
                         components=[{"type": "Image", "color": "#1C2833"}], children=children)])

# --- Cross-promotion -----------------------------------------------------------------------------
# The catalogue's manager on the GameManager root, reading the embedded folder assets/houseads/
# (made by tools/make_houseads.py) through a relative file URL, and a panel on each end screen
# above its title. Found by name, like the feedback above.

HOUSEADS_DOMAIN = "file:houseads"
HOUSEADS_FOLDER = "controller"


def houseads_manager(gm):
    publish = next(c for c in gm["components"] if c["type"] == "PublishManager")
    publish["domain"] = HOUSEADS_DOMAIN
    publish["controllerFolder"] = HOUSEADS_FOLDER
    return add_children(gm, obj("HouseAdManager", components=[{
        "type": "HouseAdManager", "nativeVersionTextFile": "NativeVersion.txt",
        "nativeDataTextFile": "NativeData.txt", "defaultShowNum": 3, "clickedShowNum": 6}]))


def houseads_panel(screen):
    base = f"MainScene/MainUI/Canvas/{screen}/Content/HouseAd"
    video = ui_obj("Video", rect((0, 0.5), (0, 0.5), position=(200, 0), size=(360, 202)), components=[
        {"type": "RawImage", "color": "#FFFFFF", "raycastTarget": False},
        {"type": "VideoPlayer", "playbackSpeed": 1, "targetRawImage": ref(base + "/Ad/Video")}])
    name = label("GameName", "", rect((0.5, 0.5), (0.5, 0.5), position=(190, 60), size=(540, 90)), 58)
    info = label("Info", "", rect((0.5, 0.5), (0.5, 0.5), position=(190, -50), size=(540, 120)), 34,
                 shadow=False)
    info["components"][0]["resizeTextForBestFit"] = True
    ad = ui_obj("Ad", full(), components=[
        {"type": "Image", "color": "#000000AA"},
        {"type": "Button", "targetGraphic": ref(base + "/Ad"), "normalColor": "#FFFFFF",
         "pressedColor": "#C8C8C8"}], children=[video, name, info])
    return ui_obj("HouseAd", rect((0.5, 0.5), (0.5, 0.5), position=(0, end_y(0.8)), size=(980, 300)), components=[{
        "type": "HouseAdNative", "ad": ref(base + "/Ad"), "noAd": ref(base + "/NoAd"),
        "button": ref(base + "/Ad"), "info": ref(base + "/Ad/Info"), "gameName": ref(base + "/Ad/GameName"),
        "video": ref(base + "/Ad/Video"), "loadingImage": ref(base + "/Loading"),
        "commingSoonText": ref(base + "/ComingSoon"), "initOnEnable": True}], children=[
        ad,
        ui_obj("NoAd", full(), active=False),
        # Shown over the video's box while the video loads, beside the name and the text.
        label("Loading", "Loading...", rect((0, 0.5), (0, 0.5), position=(200, 0), size=(360, 202)), 40)
        | {"active": False},
        label("ComingSoon", "More games coming soon", full(), 48) | {"active": False},
    ])


def houseads_ui(main_ui):
    canvas = child_path(main_ui, "Canvas")
    for screen in ("WinScreen", "LoseScreen"):
        add_children(child_path(canvas, screen + "/Content"), houseads_panel(screen))
    return main_ui


GM = "GameManager"
CUI = GM + "/CommonUI"
SOUNDS = os.path.join(os.path.dirname(__file__), "..", "assets", "Sounds")


def sound_paths():
    """The sound manager's file list as its authoring step makes it: the entries of the
    packaged "Sounds" folder without ".meta" companions, in listing order (sorted, so the
    numbered names follow the sound types)."""
    return sorted(n.replace("\\", "/") for n in os.listdir(SOUNDS) if ".meta" not in n)


def button(name, text, r, path, color="#2E86C1", size=70):
    return ui_obj(name, r, components=[
        {"type": "Image", "color": color},
        {"type": "Button", "targetGraphic": ref(path), "normalColor": "#FFFFFF", "pressedColor": "#C8C8C8"},
    ], children=[label("Label", text, full(), size, shadow=False)])


def caution(name, body_text="", no_button=False):
    """A message dialog: a dimmed full-screen backdrop that takes every press, and a panel with
    head, body, OK and (for the exit dialog) No."""
    base = f"{CUI}/{name}/Panel"
    children = [
        label("Head", "", rect((0.5, 0.8), (0.5, 0.8), size=(860, 120)), 64),
        label("Body", body_text, rect((0.5, 0.55), (0.5, 0.55), size=(860, 220)), 46, shadow=False),
        button("OkButton", "Yes" if no_button else "OK",
               rect((0.7 if no_button else 0.5, 0.18), (0.7 if no_button else 0.5, 0.18), size=(340, 130)),
               base + "/OkButton"),
    ]
    fields = {"type": "CautionScreen", "head": ref(base + "/Head"), "body": ref(base + "/Body"),
              "okButton": ref(base + "/OkButton"), "noButton": None}
    if no_button:
        children.append(button("NoButton", "No", rect((0.3, 0.18), (0.3, 0.18), size=(340, 130)),
                               base + "/NoButton", color="#7F8C8D"))
        fields["noButton"] = ref(base + "/NoButton")
    panel = ui_obj("Panel", rect((0.5, 0.5), (0.5, 0.5), size=(940, 640)),
                   components=[{"type": "Image", "color": "#1C2833"}], children=children)
    return ui_obj(name, full(), active=False,
                  components=[fields, {"type": "Image", "color": "#000000AA"}], children=[panel])


def rate_app():
    base = f"{CUI}/RateAppScreen"
    box = base + "/RateAppBox"
    # Each star is a star shape: dim with a light outline while unlit, filled gold once a press
    # lights it and the ones before it.
    stars = []
    for i in range(5):
        x = 0.14 + 0.18 * i
        stars.append(ui_obj(f"Star{i + 1}", rect((x, 0.55), (x, 0.55), size=(140, 140)), components=[
            {"type": "Image", "sprite": {"asset": "ui/star.png"}, "color": "#3C4A58"},
            {"type": "Button", "targetGraphic": ref(f"{box}/Star{i + 1}"), "normalColor": "#FFFFFF",
             "pressedColor": "#C8C8C8"},
            {"type": "RateStar", "normalColor": "#3C4A58", "rateColor": "#F1C40F",
             "border": ref(f"{box}/Star{i + 1}/Border")},
        ], children=[ui_obj("Border", full(), components=[
            {"type": "Image", "sprite": {"asset": "ui/star_outline.png"}, "color": "#AEB6BF",
             "raycastTarget": False}])]))
    rate_box = ui_obj("RateAppBox", rect((0.5, 0.5), (0.5, 0.5), size=(940, 640)), components=[
        {"type": "Image", "color": "#1C2833"},
        {"type": "RateAppBox", "notNowButton": ref(box + "/NotNowButton"), "submitButton": ref(box + "/SubmitButton"),
         "submitText": ref(box + "/SubmitButton/Label"),
         "rateStars": [ref(f"{box}/Star{i + 1}") for i in range(5)],
         "rateStarButtons": [ref(f"{box}/Star{i + 1}") for i in range(5)]},
    ], children=[label("Head", "Enjoying Rail Strike?", rect((0.5, 0.85), (0.5, 0.85), size=(860, 120)), 60)]
        + stars + [
        label("Hint", "Tap a star to rate", rect((0.5, 0.36), (0.5, 0.36), size=(860, 70)), 42, color="#D5D8DC",
              shadow=False),
        button("NotNowButton", "Not now", rect((0.3, 0.15), (0.3, 0.15), size=(340, 130)), box + "/NotNowButton",
               color="#7F8C8D", size=56),
        button("SubmitButton", "Submit", rect((0.7, 0.15), (0.7, 0.15), size=(340, 130)), box + "/SubmitButton",
               size=56)])
    mail = base + "/SendEmailBox"
    mail_box = ui_obj("SendEmailBox", rect((0.5, 0.5), (0.5, 0.5), size=(940, 640)), active=False,
                      components=[{"type": "Image", "color": "#1C2833"}], children=[
        label("Body", "Would you tell us what we can do better?", rect((0.5, 0.6), (0.5, 0.6), size=(860, 260)), 50,
              shadow=False),
        button("YesButton", "Write", rect((0.7, 0.18), (0.7, 0.18), size=(340, 130)), mail + "/YesButton"),
        button("NoButton", "No", rect((0.3, 0.18), (0.3, 0.18), size=(340, 130)), mail + "/NoButton",
               color="#7F8C8D")])
    return ui_obj("RateAppScreen", full(), active=False, components=[
        {"type": "RateAppScreen", "rateAppBox": ref(box), "sendEmailBox": ref(mail),
         "yesButton": ref(mail + "/YesButton"), "noButton": ref(mail + "/NoButton")},
        {"type": "Image", "color": "#000000AA"},
    ], children=[rate_box, mail_box])


def common_ui():
    """The shared user interface over the game's: logo at start-up, blind, dialogs."""
    logo = ui_obj("LogoScreen", full(), components=[
        {"type": "LogoScreen", "showTime": 2.0}, {"type": "Image", "color": "#0B0C10"},
    ], children=[ui_obj("Emblem", rect((0.5, 0.5), (0.5, 0.5), position=(0, 170), size=(360, 360)),
                        components=[{"type": "Image", "sprite": {"asset": "ui/emblem.png"}, "color": "#F39C12",
                                     "raycastTarget": False}]),
                 label("Studio", "RAIL STRIKE", rect((0.5, 0.5), (0.5, 0.5), position=(0, -120), size=(1000, 200)), 120),
                 label("Credit", "a studio game", rect((0.5, 0.5), (0.5, 0.5), position=(0, -270), size=(900, 100)),
                       54, shadow=False)])
    blind = ui_obj("Blind", full(), active=False, components=[{"type": "Image", "color": "#00000099"}])
    probe = ui_obj("CanvasPosReference", rect((0.5, 0.5), (0.5, 0.5), size=(0, 0)))
    return ui_obj("CommonUI", full(), components=[
        {"type": "Canvas", "sortingOrder": 10},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
         "matchWidthOrHeight": 0.5},
        {"type": "CommonUI", "canvasPosReference": ref(CUI + "/CanvasPosReference"), "blind": ref(CUI + "/Blind"),
         "logoScreen": ref(CUI + "/LogoScreen"), "preloadObjects": [],
         "cautionScreen": ref(CUI + "/CautionScreen"),
         "internetCautionScreen": ref(CUI + "/InternetCautionScreen"),
         "rateAppScreen": ref(CUI + "/RateAppScreen"), "exitScreen": ref(CUI + "/ExitScreen")},
    ], children=[probe, blind, caution("CautionScreen"),
                 caution("InternetCautionScreen", "No internet connection.\nPlease check your network."),
                 rate_app(), caution("ExitScreen", no_button=True), logo])


def device_managers():
    """The device services, whose figures are taken as the scene is created, and the player names
    and countries with their lists from assets/Data (tools/make_name_lists.py)."""
    names = {"type": "IoGameManager"}
    for field, file in [("CountryNamesFile", "country_names"),
                        ("CountryNamesHighFile", "country_names_high"),
                        ("EnglishNamesMakeFile", "english_names_make"),
                        ("EnglishNamesGeneratedFile", "english_names_generated")]:
        names[field] = {"asset": "Data/" + file + ".txt"}
    return [obj("DeviceManager", components=[{"type": "DeviceManager"}]),
            obj("IoGameManager", components=[names])]


def game_manager():
    """The app's lifecycle manager with the framework's managers; it survives scene changes."""
    sound = obj("SoundManager", components=[{
        "type": "SoundManager",
        "oneShotAudioSource": ref(GM + "/SoundManager/OneShotAudio"),
        "loopAudioSource": ref(GM + "/SoundManager/LoopAudio"),
        "audioClips": [{"asset": "Sounds/" + n} for n in sound_paths()],
        "audioClipsPaths": sound_paths(),
    }], children=[obj("OneShotAudio", components=[{"type": "AudioSource"}]),
                  obj("LoopAudio", components=[{"type": "AudioSource"}])])
    managers = [sound, obj("NotificationManager", components=[{"type": "NotificationManager"}])]
    managers += device_managers()
    # Data texts and the download cache: hosts the download routines.
    managers.append(obj("DataManager", components=[{"type": "DataManager"}]))
    # The publishing settings and the preferences come first: the lifecycle manager reads the
    # last visit, whose default is the release date, as it is created.
    publish = {"type": "PublishManager", "releaseYear": 2026, "releaseMonth": 12, "releaseDay": 1,
               "releaseHour": 9, "domain": "https://www.railstrike.example", "controllerFolder": "houseads",
               "gameFolder": "railstrike",
               "androidProductPage": "https://play.google.com/store/apps/details?id=com.railstrike.game"}
    return {"name": GM, "components": [publish, {"type": "PlayerPrefsManager"}, {"type": "GameManager"}],
            "children": managers + [common_ui()]}


def main():
    templates = {
        **{ENEMY_KINDS[kind]: {"file": ENEMY_FILES[kind]} for kind in ENEMY_KINDS},
        "Hostage": {"file": "templates/hostage.json"},
        "Bullet": bullet_template(),
        "Impact": feedback_impact(impact_template()),
        "Tracer": tracer_template(),
    }
    scene = {
        "format": 1,
        "settings": {"fixedDeltaTime": 0.02, "gravity": [0, -9.81, 0], "queriesHitTriggers": True,
                     "productName": "Rail Strike"},
        "templates": templates,
        "objects": [
            houseads_manager(game_manager()),
            obj("Pool", components=[{"type": "ObjectManager"}]),
            obj("MainScene", components=[{"type": "MainScene"}], children=[
                obj("World", components=[{"type": "World"}], children=[feedback_player(player()), stage()]),
                houseads_ui(feedback_ui(ui())),
            ]),
        ],
    }
    write("main.json", scene)
    for kind, file in ENEMY_FILES.items():
        write(file, feedback_enemy(enemy_template(kind)))
    write("templates/hostage.json", hostage_template())


def write(name, data):
    with open(os.path.join(ROOT, name), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
