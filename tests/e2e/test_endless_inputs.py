"""Inputs that once kept the tool running for ever: sets whose cards the walk
can never reach, deck lines that never end, a full non-blocking standard
output. Each run must end within seconds, with status 1 and every existing
set file untouched, or with the whole report."""

import fcntl
import os
import subprocess
import threading
import time
import unittest

import tool
from tool import report, scratch_folder

# 2^17 cards: at probability 0 a set's walk can reach exactly half of them.
BIG_DECK = b"".join(b"%d\n" % i for i in range(1, 131073))
OLD = b"older content\r\n"
TIMEOUT = 60
POSIX_ONLY = unittest.skipIf(tool.IS_WINDOWS_BUILD, "POSIX devices, FIFOs and pipes")


class unreachable_cards(unittest.TestCase):
    def run_big(self, config):
        folder = scratch_folder({"config.txt": config, "deck.txt": BIG_DECK})
        folder.write("cardset_1.qzt", OLD)
        done = tool.run(folder.path, fixed_tick=7, timeout=TIMEOUT)
        return folder, done

    def test_refused_before_any_file_is_touched(self):
        # 65537 cards from a reachable half at once; 40000 three times, where
        # only the third set's walk runs out of reachable cards.
        for config in (b"deck.txt 0 65537 1", b"deck.txt 0 40000 3"):
            with self.subTest(config):
                folder, done = self.run_big(config)
                with folder:
                    self.assertEqual(done.returncode, 1)
                    self.assertEqual(done.stdout + done.stderr, b"")
                    self.assertEqual(folder.set_files(), ["cardset_1.qzt"])
                    self.assertEqual(folder.read("cardset_1.qzt"), OLD)

    def test_runs_that_can_complete_still_do(self):
        for config, per_set, sets in ((b"deck.txt 0 65536 1", 65536, 1),
                                      (b"deck.txt 0 40000 2", 40000, 2)):
            with self.subTest(config):
                folder, done = self.run_big(config)
                with folder:
                    self.assertEqual(done.returncode, 0)
                    self.assertEqual(done.stdout,
                                     b"".join(report(n, per_set) for n in range(1, sets + 1)))
                    for n in range(1, sets + 1):
                        lines = folder.read("cardset_%d.qzt" % n).split(b"\r\n")
                        self.assertEqual(lines.pop(), b"")
                        self.assertEqual(len(set(lines)), per_set)


@POSIX_ONLY
class lines_that_never_end(unittest.TestCase):
    def check_refused(self, folder, process_or_done):
        done = process_or_done
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stdout + done.stderr, b"")
        self.assertEqual(folder.set_files(), ["cardset_1.qzt"])
        self.assertEqual(folder.read("cardset_1.qzt"), OLD)

    def test_a_device_or_file_whose_last_line_is_too_long(self):
        for what, deck in (("/dev/zero", None), ("3000 bytes without LF", b"a\nb\n" + b"x" * 3000)):
            with self.subTest(what), scratch_folder({"config.txt": b"deck 1 1 1"}) as folder:
                folder.write("cardset_1.qzt", OLD)
                if deck is None:
                    os.symlink(what, os.path.join(folder.path, "deck"))
                else:
                    folder.write("deck", deck)
                self.check_refused(folder, tool.run(folder.path, timeout=TIMEOUT))

    def test_a_pipe_that_never_sends_a_line_feed(self):
        with scratch_folder({"config.txt": b"deck.fifo 1 1 1"}) as folder:
            folder.write("cardset_1.qzt", OLD)
            fifo = os.path.join(folder.path, "deck.fifo")
            os.mkfifo(fifo)
            # The writer stays open and goes on sending bytes, none of them LF.
            writer = os.open(fifo, os.O_RDWR)
            stop = threading.Event()

            def send():
                while not stop.is_set():
                    try:
                        os.write(writer, b"y" * 100)
                    except OSError:
                        return
                    time.sleep(0.01)

            sender = threading.Thread(target=send)
            sender.start()
            try:
                done = tool.run(folder.path, timeout=TIMEOUT)
            finally:
                stop.set()
                sender.join()
                os.close(writer)
            self.check_refused(folder, done)


@POSIX_ONLY
class non_blocking_output(unittest.TestCase):
    def test_a_slow_reader_of_a_non_blocking_pipe_gets_every_byte(self):
        deck = b"".join(b"%d\n" % i for i in range(1, 1001))
        with scratch_folder({"config.txt": b"deck.txt 1 0 4000", "deck.txt": deck}) as folder:
            read_end, write_end = os.pipe()
            flags = fcntl.fcntl(write_end, fcntl.F_GETFL)
            fcntl.fcntl(write_end, fcntl.F_SETFL, flags | os.O_NONBLOCK)
            process = subprocess.Popen(tool.command(tool.TOOL), cwd=folder.path, stdout=write_end,
                                       stderr=subprocess.PIPE)
            os.close(write_end)
            got = bytearray()
            time.sleep(0.3)  # let the pipe fill
            while True:
                piece = os.read(read_end, 1024)
                if not piece:
                    break
                got += piece
                time.sleep(0.001)
            os.close(read_end)
            process.wait(timeout=TIMEOUT)
            self.assertEqual(process.returncode, 0)
            self.assertEqual(process.stderr.read(), b"")
            process.stderr.close()
            self.assertEqual(bytes(got), b"".join(report(n, 0) for n in range(1, 4001)))
            self.assertEqual(len(folder.set_files()), 4000)


if __name__ == "__main__":
    unittest.main()
