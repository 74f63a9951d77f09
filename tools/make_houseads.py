#!/usr/bin/env python3
"""Generates the embedded house-ad folder, assets/houseads/, and the video player's test clip.

The folder stands in for the studio's web server so that the default scene shows working house
ads with no network. With PublishManager's domain "file:houseads" and controller folder
"controller" it holds:

  controller/NativeVersion.txt   the version file: the catalogue's date stamp ("yy.MM.dd.HH")
  controller/NativeData.txt      the catalogue: tab-separated, line 0 the video folder's address,
                                 line 1 the column names, then the boost section and the normal
                                 section, each closed by a line whose column 1 is empty
  videos/NAME.mp4                one short promotion video per app (H.264, 320x180, 30 fps)
  icons/NAME.png                 one 128x128 icon per app, named like its video

It also writes tests/platform/video/quadrants.mp4: a 64x64 clip of 20 frames at 10 fps whose
top-left quarter is red, top-right green, bottom-left blue and bottom-right grey with the luma
16 + 10 * frame number (limited range), so tests can tell from the pixels which frame is shown.

Everything is made with the `ffmpeg` command (single-threaded, bit-exact flags, no metadata), so
running the script again on the same ffmpeg reproduces the committed files.

Usage: tools/make_houseads.py [--out DIR] [--clip FILE]
"""

import argparse
import os
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

CATALOGUE_DATE = "26.12.30.09"
VIDEO_FOLDER_URL = "file:houseads/videos"
STORE_PREFIX = "https://play.google.com/store/apps/details?id="
WIDTH, HEIGHT, FPS, SECONDS = 320, 180, 30, 3

# (section, label, package column, store link column, iOS id, iOS link, video stem, title,
#  description, background colour, accent colour). Package names without a full stop get the
# studio's prefix from the catalogue reader; empty store links or links without "http" are
# completed by it too.
APPS = [
    ("boost", "Sky Hopper", "skyhopper", "", "kestrivaneskyhopper",
     "https://apps.apple.com/app/id1000000001", "skyhopper", "Sky Hopper",
     "Hop from cloud to cloud and never look down.", "0x2E86DE", "0xF6E58D"),
    ("boost", "Tile Quest", "com.kestrivane.tilequest",
     STORE_PREFIX + "com.kestrivane.tilequest", "kestrivanetilequest",
     "https://apps.apple.com/app/id1000000002", "tilequest", "Tile Quest",
     "Slide the tiles, open the vault, find the crown.", "0x6AB04C", "0xFFFFFF"),
    ("normal", "Moto Rush", "motorush", "store", "kestrivanemotorush",
     "https://apps.apple.com/app/id1000000003", "motorush", "Moto Rush",
     "Full throttle through the desert canyons.", "0xEB4D4B", "0xF9CA24"),
    ("normal", "Deep Diver", "deepdiver", "", "kestrivanedeepdiver",
     "https://apps.apple.com/app/id1000000004", "deepdiver", "Deep Diver",
     "Dive for pearls before the air runs out.", "0x130F40", "0x7ED6DF"),
    ("normal", "Farm Tycoon", "com.kestrivane.farmtycoon", "", "kestrivanefarmtycoon",
     "https://apps.apple.com/app/id1000000005", "farmtycoon", "Farm Tycoon",
     "Grow crops, raise cows, build an empire.", "0xF0932B", "0x6D214F"),
]

COLUMNS = ["label", "androidPackageName", "androidStoreLink", "iosPackageName", "iosStoreLink",
           "videoFileName", "gameName", "contents"]

BITEXACT = ["-threads", "1", "-fflags", "+bitexact", "-flags:v", "+bitexact", "-map_metadata", "-1"]


def ffmpeg(args):
    subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", *args], check=True)


def text_filter(text, size, colour, x, y):
    escaped = text.replace("\\", "\\\\").replace(":", "\\:").replace("'", "\\'")
    return (f"drawtext=fontfile={FONT}:text='{escaped}':fontsize={size}:fontcolor={colour}"
            f":x={x}:y={y}")


def make_video(path, title, background, accent):
    # A ball bounces across a band in the accent colour under the title: a few seconds of motion
    # that compress to a few tens of kilobytes.
    ball = (f"drawbox=x='20+mod(t*120\\,{WIDTH - 60})':y='110+20*sin(t*6)':w=24:h=24"
            f":color={accent}:t=fill")
    filters = ",".join([
        f"drawbox=x=0:y=100:w={WIDTH}:h=44:color={accent}@0.35:t=fill",
        ball,
        text_filter(title, 30, accent, "(w-text_w)/2", 36),
        text_filter("PLAY FREE", 16, "white", "(w-text_w)/2", 154),
        "format=yuv420p",
    ])
    ffmpeg(["-f", "lavfi", "-i", f"color=c={background}:s={WIDTH}x{HEIGHT}:r={FPS}:d={SECONDS}",
            "-vf", filters, "-c:v", "libx264", "-preset", "veryslow", "-crf", "30",
            "-profile:v", "main", "-x264-params", "threads=1", "-movflags", "+faststart",
            *BITEXACT, path])


def make_icon(path, title, background, accent):
    filters = ",".join([
        "drawbox=x=8:y=8:w=112:h=112:color=white@0.25:t=6",
        text_filter(title[0], 72, accent, "(w-text_w)/2", "(h-text_h)/2"),
    ])
    ffmpeg(["-f", "lavfi", "-i", f"color=c={background}:s=128x128:d=1", "-vf", filters,
            "-frames:v", "1", *BITEXACT, path])


def make_clip(path):
    size = 32
    grey = "geq=lum='16+10*N':cb=128:cr=128"
    graph = (
        f"color=c=red:s={size}x{size}:r=10:d=2[r];"
        f"color=c=0x00FF00:s={size}x{size}:r=10:d=2[g];"
        f"color=c=blue:s={size}x{size}:r=10:d=2[b];"
        f"color=c=black:s={size}x{size}:r=10:d=2,format=yuv420p,{grey}[k];"
        "[r][g]hstack[top];[b][k]hstack[bottom];[top][bottom]vstack,format=yuv420p")
    ffmpeg(["-f", "lavfi", "-i", graph, "-frames:v", "20", "-c:v", "libx264", "-crf", "0",
            "-preset", "medium", "-pix_fmt", "yuv420p", "-x264-params", "threads=1", *BITEXACT,
            path])


def catalogue_lines():
    lines = [f"{CATALOGUE_DATE}\t{VIDEO_FOLDER_URL}", "\t".join(COLUMNS)]
    for section in ("boost", "normal"):
        for app in APPS:
            if app[0] == section:
                lines.append("\t".join(list(app[1:6]) + [app[6] + ".mp4", app[7], app[8]]))
        lines.append(f"{section} end\t\t\t\t\t\t\t")  # column 1 empty closes the section
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "assets", "houseads"))
    parser.add_argument("--clip", default=os.path.join(ROOT, "tests", "platform", "video",
                                                       "quadrants.mp4"))
    args = parser.parse_args()

    for folder in ("controller", "videos", "icons"):
        os.makedirs(os.path.join(args.out, folder), exist_ok=True)
    with open(os.path.join(args.out, "controller", "NativeVersion.txt"), "w", newline="\n") as f:
        f.write(CATALOGUE_DATE + "\n")
    with open(os.path.join(args.out, "controller", "NativeData.txt"), "w", newline="\n") as f:
        f.write("\n".join(catalogue_lines()) + "\n")
    for app in APPS:
        stem, title, background, accent = app[6], app[7], app[9], app[10]
        make_video(os.path.join(args.out, "videos", stem + ".mp4"), title, background, accent)
        make_icon(os.path.join(args.out, "icons", stem + ".png"), title, background, accent)
    os.makedirs(os.path.dirname(args.clip), exist_ok=True)
    make_clip(args.clip)


if __name__ == "__main__":
    main()
