#!/usr/bin/env python3
"""Writes the sample store under examples/store the way the host application writes it:
one JSON record per file, thumbnails as PNG files, and the preferences suite as a binary
property list (converted from XML with plistutil from libplist-utils)."""
import base64, json, os, struct, subprocess, zlib, shutil

HERE = os.path.dirname(os.path.abspath(__file__))
GROUP = "group.app.orvane"
ROOT = os.path.join(HERE, "store", GROUP)

def write_json(rel, value):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(value, f, indent=2, ensure_ascii=False)
        f.write("\n")

def png(width, height, top, bottom):
    """A vertical gradient from colour `top` to `bottom`, as PNG bytes."""
    rows = b""
    for y in range(height):
        t = y / max(1, height - 1)
        px = bytes(int(a + (b - a) * t) for a, b in zip(top, bottom))
        rows += b"\x00" + px * width
    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")

def main():
    for sub in ["AIFeedWidgetSummaries", "AIFeed", "NewsDigest", "ToDo", "FeedThumbnails", "Library"]:
        shutil.rmtree(os.path.join(ROOT, sub), ignore_errors=True)

    thumbs = {
        "paper-diffusion.png": ((99, 102, 241), (168, 85, 247)),
        "chart-weekly.png": ((16, 185, 129), (6, 95, 70)),
        "podcast-cover.png": ((249, 115, 22), (190, 18, 60)),
        "digest-cover.png": ((74, 158, 255), (30, 64, 175)),
    }
    for name, (a, b) in thumbs.items():
        path = os.path.join(ROOT, "FeedThumbnails", name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(png(48, 48, a, b))

    feed = [
        ("3F2B8C1A-9D4E-4F6A-8B2C-1E5D7A9C0B11", "Diffusion models, explained", "A visual walkthrough of denoising", True, "2026-03-01T08:52:00Z", "richCard", "paper-diffusion.png", "Your research assistant summarised 3 papers", None, None),
        ("A1C4E2F0-5B6D-4C3A-9E8F-2D1B0A9C8E71", "Weekly usage dashboard", "Tokens up 12% week over week", False, "2026-03-01T08:40:00Z", "dashboard", "chart-weekly.png", None, "chart.bar.fill", "10b981"),
        ("B7D9F1A3-2C4E-4A6B-8D0F-3E5A7C9B1D22", "Morning briefing ready", "5 sources, 3 key findings", True, "2026-03-01T07:30:00Z", "newsDigest", "digest-cover.png", None, "newspaper.fill", "4a9eff"),
        ("C2E4A6B8-1D3F-4B5C-9A7E-4F6B8D0A2C33", "Podcast: agents in production", "Episode 14, 32 minutes", False, "2026-03-01T06:15:00Z", "podcast", "podcast-cover.png", None, "waveform", "f97316"),
        ("D3F5B7C9-2E4A-4C6D-8B0F-5A7C9E1B3D44", "Pipeline Completed", "Daily Digest finished", True, "2026-03-01T05:00:00Z", None, None, None, "gearshape.2.fill", "6366f1"),
        ("E4A6C8D0-3F5B-4D7E-9C1A-6B8D0F2C4E55", "Contract draft reviewed", "Two clauses flagged", False, "2026-02-28T22:10:00Z", "document", "missing-thumbnail.png", None, "doc.text.fill", None),
        ("F5B7D9E1-4A6C-4E8F-8D2B-7C9E1A3D5F66", "Image set generated", "12 variations of the logo", True, "2026-02-28T18:45:00Z", "image", None, None, "photo.fill", None),
        ("0A6C8E2F-5B7D-4F9A-9E3C-8D0F2B4E6A77", "Competitor briefing", None, False, "2026-02-28T15:20:00Z", "briefing", None, None, "person.2.fill", "eab308"),
        ("1B7D9F3A-6C8E-4A0B-8F4D-9E1A3C5F7B88", "Inbox triage done", "14 emails sorted, 3 need you", False, "2026-02-27T09:05:00Z", None, None, None, None, None),
        ("2C8E0A4B-7D9F-4B1C-9A5E-0F2B4D6A8C99", "Meeting notes: roadmap sync", "Action items assigned", False, "2026-02-26T16:00:00Z", "document", None, None, "list.bullet", "94a3b8"),
        ("3D9F1B5C-8E0A-4C2D-8B6F-1A3C5E7B9DAA", "Trend alert: small models", "Three new releases this week", True, "2026-02-25T11:30:00Z", "richCard", None, "Rich card: small-model leaderboard", "sparkles", None),
        ("4E0A2C6D-9F1B-4D3E-9C7A-2B4D6F8CAEBB", "Weekly summary", "Everything your agents did", False, "2026-02-23T08:00:00Z", "dashboard", None, None, "calendar", "22c55e"),
    ]
    for i, (id_, title, subtitle, fav, created, product, thumb, rich, icon, color) in enumerate(feed):
        item = {"id": id_, "title": title, "isFavorite": fav, "createdAt": created}
        for k, v in [("subtitle", subtitle), ("productType", product), ("thumbnailFileName", thumb),
                     ("richCardFallback", rich), ("contentIcon", icon), ("contentColor", color)]:
            if v is not None:
                item[k] = v
        write_json(f"AIFeedWidgetSummaries/item-{i + 1:02d}.json", item)
    # The full feed, read only when the summaries yield nothing.
    for i, (id_, title, subtitle, fav, created, *_rest) in enumerate(feed[:3]):
        write_json(f"AIFeed/{id_.lower()}.json", {"id": id_, "title": title, "subtitle": subtitle or "", "isFavorite": fav, "createdAt": created})

    digests = [
        {"id": "5F1B3D7E-0A2C-4E4F-8D8B-3C5E7A9DBFCC", "headline": "Morning AI Briefing",
         "summary": "Three developments overnight: a new open-weights model tops the coding benchmarks, a major lab publishes its safety framework, and EU guidance on general-purpose models arrives.",
         "sourceCount": 5, "thumbnailFileName": "digest-cover.png",
         "keyFindings": ["Open-weights model leads coding benchmarks", "Safety framework published with red-team results", "EU guidance for general-purpose models", "Inference prices fall again", "Two new agent frameworks released"],
         "createdAt": "2026-03-01T07:30:00Z"},
        {"id": "6A2C4E8F-1B3D-4F5A-9E9C-4D6F8B0ECADD", "headline": "Evening wrap-up", "summary": "Quiet day: mostly tooling releases.",
         "sourceCount": 2, "keyFindings": ["Editor plug-ins update", "New evaluation harness"], "createdAt": "2026-02-28T19:00:00+01:00"},
        {"id": "7B3D5F9A-2C4E-4A6B-8F0D-5E7A9C1FDBEE", "headline": "Weekend reading", "sourceCount": 1, "createdAt": "2026-02-27T10:00:00Z"},
    ]
    for i, d in enumerate(digests):
        write_json(f"NewsDigest/digest-{i + 1}.json", d)

    projects = [
        {"name": "Launch", "items": [
            {"id": "8C4E6A0B-3D5F-4B7C-9A1E-6F8B0D2AECFF", "title": "Review PR #42: streaming responses", "priority": "Urgent", "status": "Active"},
            {"id": "9D5F7B1C-4E6A-4C8D-8B2F-7A9C1E3BFD00", "title": "Write release notes", "priority": "High", "status": "Active"},
            {"id": "AE6A8C2D-5F7B-4D9E-9C3A-8B0D2F4CAE11", "title": "Update screenshots", "priority": "Low", "status": "Active"},
            {"id": "BF7B9D3E-6A8C-4EAF-8D4B-9C1E3A5DBF22", "title": "Fix flaky login test", "priority": "High", "status": "Completed"}]},
        {"name": "Home", "items": [
            {"id": "C08CAE4F-7B9D-4FB0-9E5C-0D2F4B6EC033", "title": "Renew passport", "priority": "Urgent", "status": "Active"},
            {"id": "D19DBF50-8CAE-40C1-8F6D-1E3A5C7FD144", "title": "Book dentist", "priority": "Medium", "status": "Active"},
            {"id": "E2AEC061-9DBF-41D2-9A7E-2F4B6D80E255", "title": "Plan trip", "priority": "Low", "status": "Cancelled"}]},
    ]
    for i, p in enumerate(projects):
        write_json(f"ToDo/project-{p['name'].lower()}.json", p)

    sessions = [
        {"id": "session-0193", "phase": "running", "goal": "Summarise this week's research papers"},
        {"id": "session-0192", "phase": "Running", "goal": "Draft the launch blog post"},
        {"id": "session-0191", "phase": "completed", "goal": "Triage the inbox"},
        {"id": "session-0190", "phase": "failed", "goal": "Scrape competitor pricing"},
        {"id": "session-0189", "phase": "completed", "goal": "Generate logo variations"},
    ]
    pipelines = [
        {"id": "F3BFD172-AEC0-42E3-8B8F-3A5C7E91F366", "name": "Daily Summarizer", "description": "Summarize AI tasks", "isFavorite": True},
        {"id": "04C0E283-BFD1-43F4-9C90-4B6D8FA20477", "name": "Inbox Zero", "description": "Sort and draft replies", "isFavorite": True},
        {"id": "15D1F394-C0E2-4405-8DA1-5C7E90B31588", "name": "Research & Report", "description": "Papers to a two-page brief", "isFavorite": True},
        {"id": "26E204A5-D1F3-4516-9EB2-6D8FA1C42699", "name": "Café menu translator", "isFavorite": False},
        {"id": "37F315B6-E204-4627-8FC3-7E90B2D537AA", "name": "Weekly KPI deck", "description": "Slides from the dashboard"},
    ]
    def data(value):
        return base64.b64encode(json.dumps(value).encode()).decode()
    xml = f"""<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
\t<key>agentSessionHistory</key>
\t<data>{data(sessions)}</data>
\t<key>favoritePipelines</key>
\t<data>{data(pipelines)}</data>
\t<key>lastOpenedTab</key>
\t<string>feed</string>
</dict>
</plist>
"""
    prefs = os.path.join(ROOT, "Library", "Preferences")
    os.makedirs(prefs, exist_ok=True)
    xml_path = os.path.join(prefs, GROUP + ".xml")
    with open(xml_path, "w") as f:
        f.write(xml)
    subprocess.run(["plistutil", "-i", xml_path, "-o", os.path.join(prefs, GROUP + ".plist"), "-f", "bin"], check=True)
    os.remove(xml_path)

if __name__ == "__main__":
    main()
