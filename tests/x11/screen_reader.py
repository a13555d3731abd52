"""Orca, Debian's screen reader, running in an X session of the harness, with its speech
going nowhere: speech-dispatcher speaks through its dummy output module into ALSA's null
device, and logs each message it is asked to speak. What Orca said is read from that log.

    xs = XSession().start()
    reader = ScreenReader(xs)   # speech-dispatcher and Orca, once Orca says it is on
    mark = reader.mark()
    ...                         # start a program, type, click
    reader.wait_said(["Расчёт времени зарядки frame"], since=mark)

Orca and speech-dispatcher get their own home and XDG folders inside the session's work
folder, so no user setting is read or written; the session's bus and accessibility bus
are the harness's. Both are stopped with the session. Orca speaks English (C.UTF-8
locale), so that its role words ("frame", "text", "notification") are known.
"""

import html
import os
import re

from xsession import poll

# speech-dispatcher at log level 5 logs every message queued for speaking, wrapped in
# SSML (marks between words, XML escapes), as
#   ... Queueing message |<speak><mark name="0:6"/>Screen <mark .../>on.</speak>| with priority 2
_QUEUED = re.compile(r"Queueing message \|(.*?)\| with priority", re.DOTALL)
_TAG = re.compile(r"<[^>]*>")

# The dummy module "speaks" into ALSA's null device: no sound card needed, nothing heard.
# No spawning: only the server started here may speak, and none outlives the session.
_SPEECHD_CONF = """\
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
AudioOutputMethod "alsa"
AudioALSADevice "null"
DisableAutoSpawn
"""

ORCA_STARTED = "Screen reader on."


class ScreenReader:
    def __init__(self, xs):
        self.xs = xs
        root = os.path.join(xs.work_dir, "screen-reader")
        folders = {name: os.path.join(root, name)
                   for name in ("home", "config", "data", "cache", "orca", "speech-log")}
        for folder in folders.values():
            os.makedirs(folder)
        conf_dir = os.path.join(folders["config"], "speech-dispatcher")
        os.makedirs(conf_dir)
        with open(os.path.join(conf_dir, "speechd.conf"), "w") as conf:
            conf.write(_SPEECHD_CONF)
        socket = os.path.join(root, "speechd.sock")
        self.speech_log = os.path.join(folders["speech-log"], "speech-dispatcher.log")

        env = {"HOME": folders["home"], "XDG_CONFIG_HOME": folders["config"],
               "XDG_DATA_HOME": folders["data"], "XDG_CACHE_HOME": folders["cache"],
               "SPEECHD_ADDRESS": f"unix_socket:{socket}",
               "LC_ALL": "C.UTF-8", "LANG": "C.UTF-8", "LANGUAGE": None}
        self.speech = xs.launch(
            ["speech-dispatcher", "--run-single", "--timeout", "0",
             "--communication-method", "unix_socket", "--socket-path", socket,
             "--config-dir", conf_dir, "--log-dir", folders["speech-log"], "--log-level", "5",
             "--pid-file", os.path.join(root, "speechd.pid")], env=env)

        def listening():
            if not self.speech.running():
                raise RuntimeError("speech-dispatcher ended:\n" + self.speech.output())
            return os.path.exists(socket)
        poll(listening, what="speech-dispatcher to listen")

        self.orca = xs.launch(["orca", "--user-prefs", folders["orca"]], env=env)
        self.wait_said([ORCA_STARTED], since=0)

    def said(self):
        """Everything Orca has asked to be spoken so far, one utterance an item."""
        try:
            with open(self.speech_log, "rb") as log:
                text = log.read().decode("utf-8", "replace")
        except FileNotFoundError:
            return []
        return [html.unescape(_TAG.sub("", m.group(1))).strip()
                for m in _QUEUED.finditer(text)]

    def mark(self):
        """A point in the speech: pass it as `since` to hear only what comes after."""
        return len(self.said())

    def wait_said(self, phrases, since):
        """Waits until utterances after `since` contain each phrase, in this order, each
        in a later utterance than the one before; returns those utterances. Fails naming
        what was said when that does not happen in time."""
        heard = []

        def all_said():
            if not self.orca.running():
                raise RuntimeError("orca ended:\n" + self.orca.output())
            heard[:] = self.said()[since:]
            start = 0
            for phrase in phrases:
                start = next((i + 1 for i in range(start, len(heard)) if phrase in heard[i]),
                             None)
                if start is None:
                    return False
            return True
        try:
            poll(all_said, what=f"the screen reader to say {phrases}")
        except TimeoutError as error:
            raise AssertionError(f"{error}; it said {heard}") from None
        return heard
